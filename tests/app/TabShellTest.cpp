// The four-tab shell as a member and a visitor meet it: the log-in gate of the questionnaire and
// "me" tabs, switching on touch-down, every "PresentNewView" destination (the home page's "1"
// and "2" included), the questionnaire badge dot and a shell replaced as the window's root.
#include "account/LoginViewController.h"
#include "app/AppScreens.h"
#include "app/PMTabBarController.h"
#include "app/SCTabBar.h"
#include "app/SCTabBarButton.h"
#include "common/screens/BaseViewController.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/HUDView.h"
#include "home/ShouYeViewController.h"
#include "net/Config.h"
#include "net/ServerReply.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBar.h"
#include "rewards/JiangPingViewController.h"
#include "rewards/TwoSegementHeader.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QJsonArray>

namespace {

// A page a member opened inside a tab.
class PlacePage : public BaseViewController {};

// Fixture for the shell tests: the sandbox answers what the tabs send as they appear, the driver
// shows and touches screens, and `shell` holds the last shell shown. Each showShell call replaces
// it, so tabButton, tabStack and presentedStack read the newest shell and need showShell (or an
// assignment to `shell`) first.
class TabShell : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // Each action the four tabs send as they appear gets a success with empty data ("home"
        // also gets a users_num of 100), so no test waits on an unscripted action.
        scriptJson(QStringLiteral("home"),
                   {{"code", 1},
                    {"data", QJsonObject{{"users_num", 100}, {"exchange_list", QJsonArray{}}}}});
        scriptJson(QStringLiteral("myHome"), {{"code", 1}, {"data", QJsonObject{}}});
        scriptJson(QStringLiteral("myReward"), {{"code", 1}, {"data", QJsonArray{}}});
        scriptJson(QStringLiteral("getPrizeList"), {{"code", 1}, {"data", QJsonArray{}}});
        scriptJson(QStringLiteral("getInfoForExchange"), {{"code", 1}, {"data", QJsonObject{}}});
    }

    // Shows a new shell and waits until its home page's first reply is in (a member's summary
    // stands under the loading overlay until then).
    std::shared_ptr<PMTabBarController> showShell() {
        // The home page asks "home" or "myHome", which is a member's summary, so summing both
        // counts catches the first reply for a visitor and for a member alike.
        const auto asked = [this] {
            return sandbox().requestCount(QStringLiteral("home")) +
                   sandbox().requestCount(QStringLiteral("myHome"));
        };
        // The count is taken before the new shell exists, so requests from a shell shown earlier
        // in the same test cannot end the wait. For example, if the two counts sum to 3, the wait
        // ends only when the sum reaches 4.
        const int before = asked();
        shell = driver.show(std::make_shared<PMTabBarController>());
        EXPECT_TRUE(driver.waitUntil([&] { return asked() > before; }));
        // The overlay stays up until the reply is taken in, so this second wait means the home
        // page has its data, not just its request.
        EXPECT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
        return shell;
    }
    // Taps a tab's button once no loading overlay covers it (a tap on the overlay reaches
    // nothing), and waits until the requests the tab sends as it appears are answered.
    bool tapTab(SCTabBarButton* button) {
        // The tap sits inside the wait and is retried: it is attempted only while no overlay is
        // up, and it counts only if driver.tap reports that it landed.
        const auto uncovered = [] { return HUDView::currentOverlay() == nullptr; };
        if (!driver.waitUntil([&] { return uncovered() && driver.tap(button); }))
            return false;
        // The tab that appears may raise its own loading overlay for its requests; settling and
        // then waiting for it to go makes the return mean those replies are in. False means the
        // tab could not be tapped or stayed covered.
        driver.settle();
        return driver.waitUntil(uncovered);
    }
    // Index 0 to 3 in the custom bar's order, which the first test pins as the tags 0 to 3.
    SCTabBarButton* tabButton(int index) const {
        return shell->customTabBar()->buttons().at(index);
    }
    // dynamic_cast yields nullptr for a tab whose controller is not a navigation stack; callers
    // dereference the result, relying on every tab being a stack.
    ui::NavigationController* tabStack(int index) const {
        return dynamic_cast<ui::NavigationController*>(shell->viewControllers().at(index).get());
    }
    // Null when nothing is presented or what is presented is not a navigation stack; the tests
    // read a non-null result as the log-in screen having been presented.
    std::shared_ptr<ui::NavigationController> presentedStack() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(
            shell->presentedViewController());
    }
    // The object is the destination the shell reads; a default QVariant posts the notification
    // with no object at all.
    static void post(const QVariant& object) {
        ns::NotificationCenter::defaultCenter().postNotificationName(
            QStringLiteral("PresentNewView"), object);
    }
    // The value comes first and the key second, the order setObject takes.
    static void write(const QString& key, const QString& value) {
        ns::UserDefaults::standardUserDefaults().setObject(value, key);
    }

    support::ScreenDriver driver;
    std::shared_ptr<PMTabBarController> shell;
};

} // namespace

TEST_F(TabShell, BuildsFourRedStacksWithTheHomeTabSelected) {
    showShell();

    const QStringList titles = {QStringLiteral("首页"), QStringLiteral("兑奖"),
                                QStringLiteral("问卷"), QStringLiteral("我的")};
    ASSERT_EQ(shell->viewControllers().size(), 4u);
    ASSERT_EQ(shell->customTabBar()->buttons().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabButton(i)->currentTitle(), titles[i]);
        EXPECT_EQ(tabButton(i)->tag(), i);
        EXPECT_FALSE(tabButton(i)->imageForState(ui::ControlState::Normal).isNull()) << i;
        // Four buttons 80 wide side by side, so tab 2 starts at x 160; every button sits 0.5 below
        // the bar's top and is 49 high.
        EXPECT_EQ(tabButton(i)->frame(), (ui::Rect{i * 80.0, 0.5, 80, 49})) << i;
        ui::NavigationBar* bar = tabStack(i)->navigationBar();
        EXPECT_EQ(bar->barTintColor(), ui::Color::rgb(243, 74, 81));
        EXPECT_FALSE(bar->isTranslucent());
    }
    EXPECT_EQ(tabStack(0)->topViewController()->title(), QStringLiteral("朗卡"));
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_TRUE(tabButton(0)->isSelected());
    EXPECT_EQ(shell->customTabBar()->selectedButton(), tabButton(0));
    // The platform's own tab buttons are gone; only the custom bar is touched.
    EXPECT_TRUE(shell->tabBar()->buttons().empty());
    EXPECT_EQ(ui::Application::sharedApplication().statusBarStyle(),
              ui::StatusBarStyle::LightContent);
}

// The custom bar covers the platform's, which makes no buttons of its own: none is made to be
// taken off as the shell appears.
TEST_F(TabShell, ThePlatformsBarMakesNoButtonsForTheTabs) {
    // The shell is never shown here, so the lack of platform buttons holds from construction and
    // not from any removal on appearing.
    auto made = std::make_shared<PMTabBarController>();
    ASSERT_EQ(made->viewControllers().size(), 4u);
    EXPECT_TRUE(made->tabBar()->findChildren<ui::TabBarButton*>().empty());
    EXPECT_EQ(made->customTabBar()->buttons().size(), 4u);
}

// No token is set, so the questionnaire and "me" tabs are gated. Each pair is a starting tab (0 or
// 1) and a gated title, and each runs on a new shell.
TEST_F(TabShell, GateWithoutTokenPresentsLogInAndKeepsTheSelectedTab) {
    const std::vector<std::pair<int, QString>> gated = {{0, QStringLiteral("问卷")},
                                                        {0, QStringLiteral("我的")},
                                                        {1, QStringLiteral("问卷")},
                                                        {1, QStringLiteral("我的")}};
    for (const auto& [from, title] : gated) {
        showShell();
        ASSERT_TRUE(tapTab(tabButton(from)));
        ASSERT_EQ(shell->selectedIndex(), from);

        // The gated button is found by its title; tapping it presents the log-in, while the
        // selection and the selected button stay on the tab that was showing.
        ASSERT_TRUE(driver.tap(driver.findButton(title))) << title.toStdString();

        auto login = presentedStack();
        ASSERT_TRUE(login) << title.toStdString();
        EXPECT_EQ(login->topViewController()->title(), QStringLiteral("登录"));
        EXPECT_FALSE(login->navigationBar()->isTranslucent());
        EXPECT_EQ(shell->selectedIndex(), from);
        EXPECT_EQ(shell->customTabBar()->selectedButton(), tabButton(from));
        EXPECT_TRUE(tabButton(from)->isSelected());
    }
}

TEST_F(TabShell, TokenOpensEveryTabAndAnEmptyTokenCountsAsPresent) {
    // A stored empty string opens every tab just as a real token does: the gate looks for the key,
    // not for a value in it. Tabs 2 and 3 are visited first, so they are tried before any other
    // tab was opened.
    for (const QString& token : {QStringLiteral("t-123"), QString()}) {
        ns::UserDefaults::standardUserDefaults().setObject(token, keys::token);
        showShell();
        for (int tab : {2, 3, 1, 0}) {
            ASSERT_TRUE(tapTab(tabButton(tab))) << tab;
            EXPECT_EQ(shell->selectedIndex(), tab) << token.toStdString();
            EXPECT_EQ(shell->customTabBar()->selectedButton(), tabButton(tab));
            EXPECT_EQ(shell->presentedViewController(), nullptr);
        }
    }
}

TEST_F(TabShell, PrizeTabOpensWithoutTokenAndTheSelectedTabKeepsItsStack) {
    showShell();
    ASSERT_TRUE(tapTab(tabButton(1)));
    EXPECT_EQ(shell->selectedIndex(), 1);
    // Only the prize tab's title shows in the navigation, so its stack holds just its root.
    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("兑奖")});

    // A direct tap rather than tapTab: the home tab's data is already in and no overlay is
    // expected.
    ASSERT_TRUE(driver.tap(tabButton(0)));
    auto pushed = std::make_shared<ui::ViewController>();
    pushed->setTitle(QStringLiteral("详情"));
    tabStack(0)->pushViewController(pushed, false);
    // Tapping the tab that is already selected leaves its stack at two screens rather than popping
    // back to the root.
    ASSERT_TRUE(driver.tap(tabButton(0)));
    EXPECT_EQ(tabStack(0)->viewControllers().size(), 2u) << "tapping the selected tab pops nothing";
}

TEST_F(TabShell, TabRootsHaveNoBackAndTheGuidesSignUpClosesWithBack) {
    // The app's screens are registered before any shell is shown, since the sign-up presented
    // below is opened from the guide's stored value.
    AppScreens::registerAll();
    Config::setToken(QStringLiteral("t-123"));
    showShell();
    // The roots of the prize and "me" tabs are tapped straight after showing; neither offers a
    // back button.
    for (int tab : {1, 3}) {
        ASSERT_TRUE(driver.tap(tabButton(tab)));
        EXPECT_EQ(driver.findByObjectName(QStringLiteral("backButton")), nullptr) << tab;
    }

    // With this stored value, the next shell presents a stack of its own as it appears; its back
    // button closes it and leaves the home tab's root on top.
    Config::setAfterNewFeatureShow(QStringLiteral("AfterNFShowRegister"));
    showShell();
    ASSERT_TRUE(driver.waitUntil([&] { return presentedStack() != nullptr; }));
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));

    EXPECT_TRUE(driver.waitUntil([&] { return shell->presentedViewController() == nullptr; }));
    EXPECT_EQ(driver.topController(), tabStack(0)->topViewController());
}

TEST_F(TabShell, TheBarsHairLineShowsAboveTheTabButtons) {
    showShell();
    // Row 0 of the grabbed bar holds the hair line's colour at three x positions across its width,
    // including points inside the first and fourth buttons.
    const QImage bar = shell->customTabBar()->grab().toImage();
    for (int x : {5, 100, 300})
        EXPECT_EQ(bar.pixelColor(x, 0), AppColors::hairLine.toQColor()) << x;
}

TEST_F(TabShell, TabsSwitchOnTouchDown) {
    Config::setToken(QStringLiteral("t-123"));
    showShell();

    // Only TouchDown is sent, with no touch-up, and the tab switches on it alone. Afterwards the
    // selected button is grey and the one left behind is white.
    tabButton(2)->sendActionsForControlEvents(ui::ControlEvent::TouchDown);

    EXPECT_EQ(shell->selectedIndex(), 2);
    EXPECT_TRUE(tabButton(2)->isSelected());
    EXPECT_FALSE(tabButton(0)->isSelected());
    EXPECT_EQ(tabButton(0)->backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(tabButton(2)->backgroundColor(), ui::Color::grayColor());
}

TEST_F(TabShell, PresentNewViewSelectsItsDestination) {
    // Each case gives the token state, the tab showing before the post, the posted object, the tab
    // expected after it, whether the log-in is presented, and the titles expected on the home
    // stack.
    struct Case {
        const char* name;
        bool token;
        int startTab;
        QVariant object;
        int tab;
        bool logIn;
        QStringList homeStack;
    };
    const QStringList home = {QStringLiteral("朗卡")};
    const QStringList coins = {QStringLiteral("朗卡"), QStringLiteral("金币明细")};
    // Traced: "1" selects tab 2 for a member and stores WhichSurvey "0", but for a visitor it
    // selects tab 0 and presents the log-in; "2" from tab 1 keeps tab 1 and pushes the coin
    // details onto the home stack. "4", empty text, no object and the number 3 (not the text "3")
    // change nothing.
    const std::vector<Case> cases = {
        {"3 prize tab", false, 0, QStringLiteral("3"), 1, false, home},
        {"ShowSurvey without token", false, 0, QStringLiteral("ShowSurvey"), 2, false, home},
        {"BackToHome", true, 3, QStringLiteral("BackToHome"), 0, false, home},
        {"1 member", true, 0, QStringLiteral("1"), 2, false, home},
        {"1 visitor", false, 1, QStringLiteral("1"), 0, true, home},
        {"2 from the prize tab", false, 1, QStringLiteral("2"), 1, false, coins},
        {"4", true, 1, QStringLiteral("4"), 1, false, home},
        {"empty text", true, 1, QStringLiteral(""), 1, false, home},
        {"no object", true, 1, QVariant(), 1, false, home},
        {"a number", true, 0, QVariant(3), 0, false, home},
    };
    for (const auto& c : cases) {
        auto& store = ns::UserDefaults::standardUserDefaults();
        if (c.token)
            Config::setToken(QStringLiteral("t-123"));
        else
            Config::removeToken();
        Config::removeShowWhichSurvey();
        // Each case shows a new shell, so no case's selection or pushed page carries over to the
        // next.
        showShell();
        // Selecting by index skips the tap gate, so a case can start on any tab whatever its
        // token.
        shell->setSelectedIndex(c.startTab);
        driver.settle();

        post(c.object);
        driver.settle();

        EXPECT_EQ(shell->selectedIndex(), c.tab) << c.name;
        EXPECT_EQ(shell->customTabBar()->selectedButton(), tabButton(c.tab)) << c.name;
        auto login = presentedStack();
        EXPECT_EQ(bool(login), c.logIn) << c.name;
        if (login) {
            EXPECT_EQ(login->topViewController()->title(), QStringLiteral("登录")) << c.name;
        }
        QStringList stack;
        for (const auto& screen : tabStack(0)->viewControllers())
            stack << screen->title();
        EXPECT_EQ(stack, c.homeStack) << c.name;
        // The WhichSurvey check runs only for the member case of "1", the only case that expects
        // it written.
        if (c.object == QVariant(QStringLiteral("1")) && c.token) {
            EXPECT_EQ(store.stringForKey(keys::WhichSurvey), QStringLiteral("0")) << c.name;
        }
    }
}

TEST_F(TabShell, CoinRecordsThroughPresentNewViewLoadTheirFirstPage) {
    Config::setToken(QStringLiteral("t-123"));
    showShell();
    post(QStringLiteral("2"));

    // The coin records ask for their first page with the member's token: offset 0 and 10 rows.
    const auto request = waitForRequest(QStringLiteral("myReward"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->parameter(QStringLiteral("token")), QStringLiteral("t-123"));
    EXPECT_EQ(request->parameter(QStringLiteral("offset")), QStringLiteral("0"));
    EXPECT_EQ(request->parameter(QStringLiteral("rows")), QStringLiteral("10"));
    // The pushed record page hides the tab bar while it is on top.
    EXPECT_TRUE(tabStack(0)->topViewController()->hidesBottomBarWhenPushed());
}

TEST_F(TabShell, BadgeDotShowsOnAPositiveCountAndStaysWhileTheShellStands) {
    // Written before the shell exists: the dot still starts hidden, because a new shell does not
    // read stored counts.
    write(keys::survey_num, QStringLiteral("7"));
    showShell();
    ui::Button* dot = tabButton(2)->badgeBtn();
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->isHidden()) << "stored values are not read at start";
    for (int i = 0; i < 4; ++i)
        if (i != 2) {
            EXPECT_TRUE(tabButton(i)->badgeBtn()->isHidden());
        }

    // Walked in order: survey_num "0" and survey_pc_num "abc" keep the dot hidden, survey_num "5"
    // shows it, and the later zeros and the removal below leave it shown. Once shown, the dot
    // stays up while this shell stands.
    const std::vector<std::tuple<QString, QString, bool>> writes = {
        {keys::survey_num, QStringLiteral("0"), false},
        {keys::survey_pc_num, QStringLiteral("abc"), false},
        {keys::survey_num, QStringLiteral("5"), true},
        {keys::survey_num, QStringLiteral("0"), true},
        {keys::survey_pc_num, QStringLiteral("0"), true},
    };
    for (const auto& [key, value, shown] : writes) {
        write(key, value);
        EXPECT_EQ(!dot->isHidden(), shown) << key.toStdString() << "=" << value.toStdString();
    }
    ns::UserDefaults::standardUserDefaults().removeObjectForKey(keys::survey_num);
    EXPECT_FALSE(dot->isHidden());

    tabButton(2)->layoutIfNeeded();
    // The dot is 7 by 7 at x 48, y 3; a corner radius of half its side makes it round.
    EXPECT_EQ(dot->frame(), (ui::Rect{48, 3, 7, 7}));
    EXPECT_EQ(dot->cornerRadius(), 3.5);
}

TEST_F(TabShell, ThePcCountAloneShowsTheDotOfANewShell) {
    showShell();
    // A positive PC count alone is enough to show the dot, with survey_num never written.
    write(keys::survey_pc_num, QStringLiteral("2"));
    EXPECT_FALSE(tabButton(2)->badgeBtn()->isHidden());

    // A second shell starts hidden although the stored PC count is still "2".
    showShell();
    EXPECT_TRUE(tabButton(2)->badgeBtn()->isHidden()) << "a new shell starts with the dot hidden";
}

TEST_F(TabShell, NothingReachesAShellThatAnotherRootReplaced) {
    Config::setToken(QStringLiteral("t-123"));
    std::weak_ptr<PMTabBarController> old = showShell();
    std::weak_ptr<ui::ViewController> oldHome = tabStack(0)->viewControllers().front();
    ASSERT_TRUE(waitForRequest(QStringLiteral("myHome")));
    // The fixture drops its reference, so once the driver shows the next root nothing in the test
    // keeps the old shell alive.
    shell.reset();

    auto next = driver.show(std::make_shared<PMTabBarController>());
    // Both weak pointers must expire, proving that neither the old shell nor its home page
    // outlives the replacement.
    ASSERT_TRUE(driver.waitUntil([&] { return old.expired() && oldHome.expired(); }));

    // The two posts and the two writes must reach only the new shell: "3" selects tab 1, "2"
    // pushes exactly one page onto its home stack, and the count of 4 shows its dot.
    post(QStringLiteral("3"));
    post(QStringLiteral("2"));
    write(keys::survey_num, QStringLiteral("4"));
    write(keys::survey_point, QStringLiteral("99"));
    driver.settle();

    EXPECT_EQ(next->selectedIndex(), 1);
    EXPECT_FALSE(next->customTabBar()->buttons().at(2)->badgeBtn()->isHidden());
    auto* homeStack = dynamic_cast<ui::NavigationController*>(next->viewControllers().at(0).get());
    EXPECT_EQ(homeStack->viewControllers().size(), 2u) << "only the new home page pushed";
}

TEST_F(TabShell, AfterALostLogInOnlyAnotherMemberOrAVisitorFindsTheTabsAtTheirFirstScreens) {
    AppScreens::registerAll();
    scriptJson(QStringLiteral("myHome"), {{"code", 1}, {"data", QJsonObject{}}});
    struct Case {
        const char* name;
        std::optional<QString> memberId; // who logs in on the log-in screen; none: it is closed
        bool placeKept;
    };
    // Member 7001 holds token tok-A. Logging in again as 7001 keeps the member's place; logging in
    // as 8002, or closing the log-in, returns both stacks to depth 1 and the prize tab to its
    // prize segment.
    const Case cases[] = {{"the same member again", QStringLiteral("7001"), true},
                          {"another member", QStringLiteral("8002"), false},
                          {"a visitor who stays one", std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config::setToken(QStringLiteral("tok-A"));
        write(keys::HostId, QStringLiteral("7001"));
        showShell();
        // The member's place: the prize tab on its exchange history, a page in the home tab
        // and one in the prize tab.
        scriptJson(QStringLiteral("myExchangedHistory"), {{"code", 1}, {"data", QJsonArray{}}});
        auto prizes = std::dynamic_pointer_cast<JiangPingViewController>(
            tabStack(1)->viewControllers().front());
        ASSERT_TRUE(prizes);
        // The page's view is asked for first so that its segment header exists to be tapped.
        prizes->view();
        prizes->segementHeader()->segementControl()->tapSegment(TwoSegementHeader::RecordSegment);
        ASSERT_EQ(prizes->currenSegmentIndex(), TwoSegementHeader::RecordSegment);
        // The record segment sends its history request; the wait for the overlay makes sure that
        // reply is in before the pages are pushed.
        ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
        auto homePage = std::make_shared<PlacePage>();
        homePage->setTitle(QStringLiteral("详情"));
        tabStack(0)->pushViewController(homePage, false);
        auto prizePage = std::make_shared<PlacePage>();
        prizePage->setTitle(QStringLiteral("奖品"));
        tabStack(1)->pushViewController(prizePage, false);
        driver.settle();

        // A request of the page finds the log-in no longer valid; the alert's button opens the
        // log-in screen.
        ServerReply lost;
        lost.code = -1;
        lost.txt = QStringLiteral("登录已失效，请重新登录");
        // A code of -1 with this text stands for a log-in the server no longer accepts.
        homePage->showAlertLoginFailure(lost);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        auto login = presentedStack();
        ASSERT_TRUE(login);
        auto screen = std::dynamic_pointer_cast<LoginViewController>(login->topViewController());
        ASSERT_TRUE(screen);
        driver.settle();
        // Until someone logs in or the log-in is closed, the pushed page stays on the home stack.
        EXPECT_EQ(tabStack(0)->viewControllers().size(), 2u) << "nothing leaves before the log-in";

        if (c.memberId) {
            // Each member gets the token "tok-" followed by their id, and the reply's member_id is
            // what decides whether the place is kept.
            scriptJson(QStringLiteral("login"),
                       {{"code", 1},
                        {"data", QJsonObject{{"token", "tok-" + *c.memberId},
                                             {"member_id", *c.memberId}}}});
            // The phone field is cleared first, so the typed number is all it holds.
            driver.clear(screen->PhoneTextField());
            ASSERT_TRUE(driver.type(screen->PhoneTextField(), QStringLiteral("13900000002")));
            ASSERT_TRUE(driver.type(screen->PassWordTextField(), QStringLiteral("secret12")));
            ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
        } else {
            ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
        }
        ASSERT_TRUE(driver.waitUntil([&] { return shell->presentedViewController() == nullptr; }));
        driver.settle();

        // A kept place is the root plus the pushed page on each tab; a lost one is the root alone.
        const std::size_t depth = c.placeKept ? 2 : 1;
        EXPECT_EQ(tabStack(0)->viewControllers().size(), depth);
        EXPECT_EQ(tabStack(1)->viewControllers().size(), depth);
        EXPECT_EQ(prizes->currenSegmentIndex(),
                  c.placeKept ? TwoSegementHeader::RecordSegment : TwoSegementHeader::PrizeSegment);
        // The log-in's summary has its answer before the next case starts.
        ASSERT_TRUE(driver.waitUntil([] { return ns::HttpClient::underWay() == 0; }));
        driver.settle();
    }
}
