/*
 * A fixture for member screens that builds on SandboxFixture. SetUp fills app state from the
 * option fields, then shows a host screen in a navigation stack; TearDown takes it down in reverse
 * order. Tests push or present their screen from the host, and the last one stays referenced in
 * `screen`. Alerts are found and answered through the driver.
 */
#include "support/MemberScreens.h"

#include "app/AppScreens.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "support/TestEnvironment.h"

void MemberScreens::SetUp() {
    // Set before the base SetUp runs, so it is in place when that runs.
    if (withDemoData)
        demoDataDir = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");
    SandboxFixture::SetUp();
    HUDView::installAsLoadingOverlay();
    if (withAppScreens)
        AppScreens::registerAll();
    Config::setToken(token);
    // An empty id leaves whatever the defaults already hold under keys::HostId.
    if (!memberId.isEmpty())
        ns::UserDefaults::standardUserDefaults().setObject(memberId, keys::HostId);
    host = std::make_shared<HostScreen>();
    host->setTitle(QStringLiteral("我的"));
    nav = driver.showInNavigation(host);
}

void MemberScreens::TearDown() {
    // The window lets go of the stack and the event loop settles before the test's references
    // drop, followed by the sandbox teardown.
    driver.setRoot(nullptr);
    driver.settle();
    screen.reset();
    host.reset();
    nav.reset();
    SandboxFixture::TearDown();
}

void MemberScreens::startAgain() {
    // resetAppState runs between the two, so the next case starts from scratch.
    TearDown();
    support::resetAppState();
    SetUp();
}

void MemberScreens::pushScreen(const std::shared_ptr<ui::ViewController>& pushed,
                               const QString& title) {
    pushed->setTitle(title);
    // Not animated, and settled at once, so the pushed screen has its layout before the test
    // inspects it.
    nav->pushViewController(pushed, false);
    driver.settle();
    screen = pushed;
}

void MemberScreens::presentScreen(const std::shared_ptr<ui::ViewController>& presented,
                                  const QString& title) {
    presented->setTitle(title);
    // Wrapped in its own navigation controller, so the presented screen gets a bar.
    host->presentViewController(std::make_shared<ui::NavigationController>(presented), false);
    driver.settle();
    screen = presented;
}

bool MemberScreens::onlyHostShown() const {
    return nav->viewControllers().size() == 1 && host->presentedViewController() == nullptr;
}

bool MemberScreens::alertTitled(const QString& title) const {
    const auto alert = driver.topAlert();
    // With no alert shown, the answer is false.
    return alert && alert->title == title;
}

void MemberScreens::answerIfShown(const QString& button) const {
    if (const auto alert = driver.topAlert(); alert && alert->buttons.contains(button))
        driver.answerAlert(button);
}
