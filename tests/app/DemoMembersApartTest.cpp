// The second demo member against the sandbox program as scripts/run starts it: the screens
// show nothing of the first demo member's account, groups, tasks or exchanges.
#include "account/LoginViewController.h"
#include "app/AppScreens.h"
#include "app/PMTabBarController.h"
#include "app/SCTabBar.h"
#include "common/widgets/HUDView.h"
#include "home/ButtonsGroupView.h"
#include "home/ShouYeViewController.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "rewards/JiangPingViewController.h"
#include "rewards/TwoSegementHeader.h"
#include "support/DemoSandbox.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"

#include <gtest/gtest.h>

namespace {

// Demo replies come from another process: generous, never slept.
constexpr int kDemoReplyMs = 15000;

// Drives the app's screens against a demo sandbox running as another process, signing in as the
// second demo member by phone and password, then walking the home, account and prize tabs. The
// helpers share one ScreenDriver and the `shell` pointer. logInAsTheSecondMember must run first,
// because chooseTab, inFront and tabRoot all dereference `shell`. Every wait is bounded by
// kDemoReplyMs. TearDown drops the window's root and settles, so no screen outlives the test.
class DemoMembersApart : public ::testing::Test {
protected:
    // Stops the test at once when the sandbox process is not running, printing its log lines
    // joined by newlines. Only after that check does it install the loading overlay and register
    // the app's screens.
    void SetUp() override {
        ASSERT_TRUE(sandbox.isRunning()) << sandbox.log().join(u'\n').toStdString();
        HUDView::installAsLoadingOverlay();
        AppScreens::registerAll();
    }
    void TearDown() override {
        // Dropping the root and settling lets the shown screens and their pending work end before
        // the next test starts.
        driver.setRoot(nullptr);
        driver.settle();
    }

    // True only when no loading overlay is up, the shell exists and nothing is presented over it,
    // so a tab tap lands on the tab bar itself.
    bool inFront() const {
        return HUDView::currentOverlay() == nullptr && shell &&
               shell->presentedViewController() == nullptr;
    }
    // Retries until the shell is in front and the tap on the tab bar button at `index` succeeds.
    bool chooseTab(int index) {
        return driver.waitUntil(
            [&] { return inFront() && driver.tap(shell->customTabBar()->buttons().at(index)); },
            kDemoReplyMs);
    }
    // Each tab must hold a ui::NavigationController. This returns that stack's bottom screen cast
    // to T, or null when that screen is of another type.
    template <typename T> std::shared_ptr<T> tabRoot(int index) const {
        auto* stack =
            dynamic_cast<ui::NavigationController*>(shell->viewControllers().at(index).get());
        return std::dynamic_pointer_cast<T>(stack->viewControllers().front());
    }
    // The title must match exactly, and only once no overlay covers the top screen.
    bool showing(const QString& title) const {
        return driver.waitUntil(
            [&] {
                return HUDView::currentOverlay() == nullptr && driver.topController() &&
                       driver.topController()->title() == title;
            },
            kDemoReplyMs);
    }

    // Shows a fresh tab shell, pastes the second member's number and password, and taps log-in. It
    // returns once the shell is in front again, which means the presented log-in screen has gone.
    void logInAsTheSecondMember() {
        shell =
            std::dynamic_pointer_cast<PMTabBarController>(driver.show(AppScreens::makeTabShell()));
        ASSERT_TRUE(shell);
        ASSERT_TRUE(chooseTab(PMTabBarController::Me)); // the gate presents the log-in screen
        std::shared_ptr<LoginViewController> login;
        // The log-in screen appears only after the tab tap, so it is polled for with the driver's
        // default timeout.
        ASSERT_TRUE(driver.waitUntil([&] {
            login = std::dynamic_pointer_cast<LoginViewController>(driver.topController());
            return login != nullptr;
        }));
        ASSERT_TRUE(driver.paste(login->PhoneTextField(), QStringLiteral("13900139000")));
        ASSERT_TRUE(driver.paste(login->PassWordTextField(), QStringLiteral("demo1234")));
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
        ASSERT_TRUE(driver.waitUntil([&] { return inFront(); }, kDemoReplyMs));
    }

    // Declared before the driver, so the sandbox is constructed first and destroyed last.
    support::DemoSandbox sandbox;
    support::ScreenDriver driver;
    std::shared_ptr<PMTabBarController> shell;
};

} // namespace

// ASSERT_NO_FATAL_FAILURE stops the test when the helper fails, because an ASSERT inside a helper
// only returns from that helper.
TEST_F(DemoMembersApart, TheSecondMemberSeesNoAccountGroupTaskOrExchangeOfTheFirst) {
    ASSERT_NO_FATAL_FAILURE(logInAsTheSecondMember());

    // The home page counts its own groups' topics and its own tasks: none of either.
    ASSERT_TRUE(chooseTab(PMTabBarController::Home));
    // The home page's reply is taken as arrived once bbs_num is stored. settle then lets the
    // buttons apply the counts.
    auto& store = ns::UserDefaults::standardUserDefaults();
    ASSERT_TRUE(driver.waitUntil([&] { return store.stringForKey(keys::bbs_num).has_value(); },
                                 kDemoReplyMs));
    driver.settle();
    ButtonsGroupView* buttons =
        tabRoot<ShouYeViewController>(PMTabBarController::Home)->buttonsGroupView();
    // The streamed title is printed only on failure, showing which count appeared.
    EXPECT_TRUE(buttons->countForDiscussionGroup()->isHidden())
        << buttons->countForDiscussionGroup()->currentTitle().toStdString();
    EXPECT_TRUE(buttons->countForActivityCenter()->isHidden())
        << buttons->countForActivityCenter()->currentTitle().toStdString();

    // The account page: the member's own number, no e-mail address of the first member's.
    ASSERT_TRUE(chooseTab(PMTabBarController::Me));
    ASSERT_TRUE(showing(QStringLiteral("我的")));
    // Taps row 0 of section 0 of the first table on the page, retrying until a table exists and
    // the tap lands.
    ASSERT_TRUE(driver.waitUntil(
        [&] {
            const auto tables = driver.findAll<ui::TableView>();
            return !tables.empty() && driver.tapRow(tables.front(), {0, 0});
        },
        kDemoReplyMs));
    ASSERT_TRUE(showing(QStringLiteral("个人中心")));
    EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("13900139000")); },
                                 kDemoReplyMs));
    // Checked only after the member's number has appeared, so the page's reply is already applied
    // when the absence is judged.
    EXPECT_FALSE(driver.hasText(QStringLiteral("demo@pollmint.cn")));
    // Returning the Me stack to its root without animation leaves that tab clean for later
    // choices.
    driver.visibleNavigationController()->popToRootViewControllerAnimated(false);

    // The prize tab opens on the catalogue; the member's history is empty and says so once.
    ASSERT_TRUE(chooseTab(PMTabBarController::Prizes));
    auto prizes = tabRoot<JiangPingViewController>(PMTabBarController::Prizes);
    EXPECT_EQ(prizes->currenSegmentIndex(), TwoSegementHeader::PrizeSegment);
    // The catalogue must be loaded before the record segment is chosen, so the two replies are not
    // interleaved.
    ASSERT_TRUE(driver.waitUntil([&] { return !prizes->dataArray().empty(); }, kDemoReplyMs));
    prizes->segementHeader()->segementControl()->tapSegment(TwoSegementHeader::RecordSegment);
    EXPECT_TRUE(
        driver.waitUntil([&] { return driver.hasText(QStringLiteral("没有记录")); }, kDemoReplyMs));
    // Read after the empty-history text has appeared, so the record reply has already been
    // handled.
    EXPECT_TRUE(prizes->dataArray2().empty());
}
