/*
 * Holds the behaviour shared by screens: the back button and its hold during a save, alerts and
 * notices, and the handling of PMHttpTool's outcome policies. A lost log-in ends in forgetLogin,
 * which clears the member's store keys, cached avatar and in-memory record before the start page
 * or the log-in screen is shown. firstLoginLost keeps per-screen state that resets whenever a
 * token is written, so a burst of refused requests on one screen alerts only once.
 */
#include "common/screens/BaseViewController.h"

#include "common/records/PictureAddress.h"
#include "common/records/RegisterManager.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/HUDNotice.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/LogInCount.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include <QFileInfo>
#include <limits>
#include <utility>

namespace {
constexpr double kBackButtonSide = 40;
constexpr double kBackTitleSize = 13;
constexpr double kBackWaitsSeconds = 1.5;
} // namespace

void BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Every screen gets the back button here; the button calls the virtual onClickedLeftBack, so
    // overrides take effect.
    setBackButton(this, [this] { onClickedLeftBack(); });
}

void BaseViewController::setBackButton(ui::ViewController* screen, std::function<void()> onBack) {
    auto* back = new ui::Button(ui::Rect{0, 0, kBackButtonSide, kBackButtonSide});
    back->setImage(ui::Image::imageNamed(QStringLiteral("NewBack")));
    back->setTitle(QStringLiteral("返回"));
    back->titleLabel()->setFont(ui::Font::systemFontOfSize(kBackTitleSize));
    back->setAdjustsImageWhenHighlighted(false);
    // The negative left inset moves the image 10 points left of where the button would otherwise
    // place it.
    back->setImageEdgeInsets(ui::EdgeInsets{0, -10, 0, 0});
    back->setObjectName(QStringLiteral("backButton"));
    back->addTarget(std::move(onBack), ui::ControlEvent::TouchUpInside);
    screen->navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(back));
}

void BaseViewController::onClickedLeftBack() {
    // While the guarded request is sending, a tap shows a 1.5-second notice and the screen stays.
    if (const TapGuard* guard = backWaitsFor(); guard && guard->sending()) {
        HUDNotice::showText(backWaitsNotice(), view(), HUDNotice::TextMargin,
                            HUDNotice::TextBelowCentre, kBackWaitsSeconds);
        return;
    }
    auto* nav = navigationController();
    if (!nav)
        return;
    // The first screen of a presented stack has nothing to pop back to: back closes the stack.
    if (nav->viewControllers().size() == 1 && nav->presentingViewController()) {
        nav->dismissViewControllerAnimated(true);
        return;
    }
    nav->popViewControllerAnimated(true);
}

void BaseViewController::disableLeftBackItem() {
    navigationItem()->setLeftBarButtonItem(nullptr);
}

void BaseViewController::addFillingView(ui::View* content) {
    content->setFrame(view()->bounds());
    content->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                 ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(content);
}

void BaseViewController::tapClick() {
    view()->endEditing(true);
}

void BaseViewController::appearHUDWithTitle(const QString& title) {
    HUDView::showHUDViewWithtitle(title);
}

void BaseViewController::hideHUD() {
    HUDView::hideHUDView();
}

void BaseViewController::showAlertMessage(const QString& text) {
    HUDNotice::showError(text);
}

ui::AlertView* BaseViewController::showAlert(const QString& title, const QString& text,
                                             const QStringList& buttons, int tag) {
    // The first button becomes the cancel button and the rest become the other buttons; an empty
    // list gives an empty cancel title.
    auto* alert = new ui::AlertView(title, text, this, buttons.value(0), buttons.mid(1));
    alert->setTag(tag);
    alert->show();
    return alert;
}

void BaseViewController::presentLoginLost(const ServerReply& reply, PMHttpTool::LoginLost policy) {
    using LoginLost = PMHttpTool::LoginLost;
    switch (policy) {
    // FirstAlertOnly shows an alert only for the screen's first lost log-in and then continues as
    // AlertThenLogin; later lost log-ins return silently.
    case LoginLost::FirstAlertOnly:
        if (!firstLoginLost())
            return;
        [[fallthrough]];
    case LoginLost::AlertThenLogin:
        showAlertLoginFailure(reply);
        return;
    case LoginLost::AlertThenStartPage:
        // alertViewClickedButtonAtIndex ignores tag 299; this alert's clicked handler replaces the
        // root whichever button is pressed.
        showAlert(QStringLiteral("警告"),
                  reply.refusalText(QStringLiteral("登录已失效，请重新登录")),
                  {QStringLiteral("确认")}, StartPageAlertTag)
            ->setClickedHandler([](int) { showStartPageAsRoot(); });
        return;
    case LoginLost::Silent:
        return;
    }
}

bool BaseViewController::firstLoginLost() {
    // The token observer is registered once per screen; each time a token is written with a value,
    // the screen may alert again.
    if (!std::exchange(watchesToken_, true)) {
        ns::UserDefaults::standardUserDefaults().addObserver(
            this, keys::token, [this](const auto&, const auto& newValue) {
                if (newValue)
                    loginLostShown_ = false;
            });
    }
    // Returns true only when no alert was marked since the last reset: the first call gives true
    // and the second gives false.
    return !std::exchange(loginLostShown_, true);
}

void BaseViewController::presentTransportFailure(const ns::HttpError& error,
                                                 PMHttpTool::TransportFailed policy) {
    using TransportFailed = PMHttpTool::TransportFailed;
    // Silent, and any policy other than Alert or Notice, shows nothing.
    if (policy == TransportFailed::Alert)
        showTransportErrorAlert(error);
    else if (policy == TransportFailed::Notice)
        showAlertMessage(error.localizedDescription);
}

void BaseViewController::presentRefusal(const QString& text) {
    showAlert(QStringLiteral("警告"), text);
}

ui::AlertView* BaseViewController::showAlertLoginFailure(const ServerReply& reply) {
    auto* alert = new ui::AlertView(QStringLiteral("警告"),
                                    reply.refusalText(QStringLiteral("登录已失效，请重新登录")),
                                    this, QStringLiteral("确认"));
    alert->setTag(LoginFailureAlertTag);
    alert->show();
    return alert;
}

void BaseViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) {
    // Only button 0 of the tag-99 alert acts here; other alerts with this screen as delegate are
    // ignored.
    if (alertView->tag() == LoginFailureAlertTag && buttonIndex == 0)
        presenLoginViewController();
}

// The alert has no delegate, so its button only closes it.
void BaseViewController::showTransportErrorAlert(const ns::HttpError& error) {
    (new ui::AlertView(QStringLiteral("警告"), error.localizedDescription, nullptr,
                       QStringLiteral("确认")))
        ->show();
}

void BaseViewController::forgetLogin() {
    // Replies to requests of the log-in that ends here reach none of their blocks.
    LogInCount::ended();
    auto& store = ns::UserDefaults::standardUserDefaults();
    // The avatar name is read and its cached picture removed before the loop below clears the
    // member keys.
    if (const auto avatar = store.stringForKey(keys::hostAvatar); avatar && !avatar->isEmpty())
        kit::ImageCache::shared().removeImage(PictureAddress::avatar(*avatar));
    for (const QString& key : keys::memberKeys())
        store.removeObjectForKey(key);
    store.synchronize();
    // Clearing both the stored keys and the in-memory record means that neither set of sign-up or
    // profile values survives into the next log-in.
    RegisterManager::shareManager().forget();
}

void BaseViewController::showStartPageAsRoot() {
    // The member is forgotten before the new root exists; with no key window, the forgetting still
    // stands.
    forgetLogin();
    ui::Window* window = ui::Window::keyWindow();
    if (!window)
        return;
    window->setRootViewController(
        std::make_shared<ui::NavigationController>(ScreenRoutes::makeFirstPageViewController()));
}

void BaseViewController::presenLoginViewController() {
    forgetLogin();

    auto login = ScreenRoutes::makeLoginViewController();
    login->setTitle(QStringLiteral("登录"));
    auto nav = std::make_shared<ui::NavigationController>(login);
    nav->navigationBar()->setTranslucent(false);
    ns::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("PresentNewView"),
                                                                 QStringLiteral("BackToHome"));
    ui::ViewController* host = this;
    // A screen without a loaded view, or one that is not in a window, hands the presentation to
    // the last controller in the chain of presentations that starts at the window's root.
    if (!(isViewLoaded() && view()->uiWindow())) {
        // A screen the member left (a late reply's) presents over the front of the window.
        if (ui::Window* window = ui::Window::keyWindow()) {
            // Each step follows presentedViewController: a root A presenting B, which presents C,
            // makes C the host.
            for (ui::ViewController* front = window->rootViewController().get(); front;
                 front = front->presentedViewController().get())
                host = front;
        }
    }
    host->presentViewController(nav, true);
}

void BaseViewController::presenRegisterViewController() {
    auto nav =
        std::make_shared<ui::NavigationController>(ScreenRoutes::makeRegisterViewController());
    nav->navigationBar()->setTranslucent(false);
    presentViewController(nav, true);
}

void BaseViewController::tableViewEndRefreshing(ui::ScrollView* tableView, bool header) {
    if (header) {
        // A table with no header or footer attached ends nothing.
        if (auto* refresh = kit::RefreshHeader::headerOf(tableView))
            refresh->endRefreshing();
    } else if (auto* more = kit::RefreshFooter::footerOf(tableView)) {
        more->endRefreshing();
    }
}

qint64 BaseViewController::getFileSize(const QString& path) {
    const QFileInfo info(path);
    // A missing path and a directory both give -1.
    if (!info.exists() || !info.isFile())
        return -1;
    // The size is read as a 32-bit number, as the platform's attribute reader hands it over.
    const auto size =
        static_cast<qint32>(std::min<qint64>(info.size(), std::numeric_limits<qint32>::max()));
    // Integer division drops the remainder, so 5000 bytes give 4; a file past the 32-bit limit
    // reads as 2097151.
    return size / 1024;
}
