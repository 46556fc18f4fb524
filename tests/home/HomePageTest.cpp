// The home page against the sandbox, as a member and a visitor see it: headers, the "myHome"
// summary and the keys it stores, the coin counter and badges, the function buttons, the
// pop-up menus, the share panel, the hand-offs from the guide and from a launching push.
#include "app/PMTabBarController.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/HUDView.h"
#include "common/widgets/IWPopMenu.h"
#include "community/NewDiscussionGroupVC.h"
#include "home/ButtonsGroupView.h"
#include "home/MarqueeListCell.h"
#include "home/MarqueeListView.h"
#include "home/ShouYeViewController.h"
#include "home/TopViewForAnonymous.h"
#include "net/Config.h"
#include "net/LoadingOverlay.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/CountingLabel.h"
#include "platform/services/ScriptedAnalytics.h"
#include "platform/services/ScriptedPushClient.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UserAgent.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Platform = svc::SocialClient::SharePlatform;

// Runs the page against the sandbox with scripted social, analytics and push clients. Each write
// of "uid" counts as one stored summary, and each "PresentNewView" notification's object is
// appended to posted.
class HomePage : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // With the HUD as the loading overlay, showPage can tell that a reply is handled by
        // waiting for the overlay to go.
        HUDView::installAsLoadingOverlay();
        svc::SocialClient::install(social);
        svc::Analytics::install(analytics);
        svc::PushClient::install(push);
        // "uid" is the last key a summary writes, so one increment stands for one whole summary
        // stored.
        ns::UserDefaults::standardUserDefaults().addObserver(
            &listener, keys::uid, [this](const auto&, const auto&) { ++summariesStored; });
        ns::NotificationCenter::defaultCenter().addObserver(
            &listener, QStringLiteral("PresentNewView"),
            [this](const ns::Notification& n) { posted << n.object.toString(); });
        // The screens reached from the page ask for these; empty success lists and fixed
        // invitation figures let them load without a failure notice.
        scriptJson(QStringLiteral("myReward"), {{"code", 1}, {"data", QJsonArray{}}});
        scriptJson(QStringLiteral("myLiveBbs"), {{"code", 1}, {"data", QJsonArray{}}});
        scriptJson(QStringLiteral("getNews"), {{"code", 1}, {"data", QJsonArray{}}});
        scriptJson(QStringLiteral("myInvitation"),
                   {{"code", 1}, {"data", QJsonObject{{"people", "6"}, {"point", "240"}}}});
    }

    static void store(const QString& key, const QString& value) {
        ns::UserDefaults::standardUserDefaults().setObject(value, key);
    }
    static std::optional<QString> stored(const QString& key) {
        return ns::UserDefaults::standardUserDefaults().stringForKey(key);
    }
    // Wraps data in a successful "myHome" reply; an empty object gives a summary with no fields.
    static QJsonObject summary(QJsonObject data) {
        return {{"code", 1}, {"txt", ""}, {"data", data}};
    }
    // The visitor's "home" reply: the member count and the prize exchanges for the ticker.
    void scriptVisitor(int members, const QJsonArray& exchanges) {
        scriptJson(QStringLiteral("home"),
                   {{"code", 1},
                    {"data", QJsonObject{{"users_num", members}, {"exchange_list", exchanges}}}});
    }

    // Shows the page first in the home tab's stack and waits until its first reply is handled.
    // (The loading overlay of "myHome" stands from the request until its reply is handled.)
    void showPage(const QString& action) {
        // Counting before the page is made lets the wait see this page's own request, even after
        // earlier pages asked for the same action.
        const int before = sandbox().requestCount(action);
        // A new page in a new stack each call, so loops start every case from a fresh page.
        page = std::make_shared<ShouYeViewController>();
        nav = driver.showInNavigation(page);
        ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount(action) > before; }));
        ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
        driver.settle();
    }
    // Shows the page to a member and waits until its summary is stored ("uid" is written last).
    void showMember(const QJsonObject& data = {}) {
        // With a token set, the page asks for "myHome" instead of the visitor's "home".
        Config::setToken(QStringLiteral("t-123"));
        scriptJson(QStringLiteral("myHome"), summary(data));
        const int before = summariesStored;
        showPage(QStringLiteral("myHome"));
        ASSERT_TRUE(driver.waitUntil([&] { return summariesStored > before; }));
    }
    int requests(const char* action) { return sandbox().requestCount(QString::fromLatin1(action)); }

    // Leaves the page for a pushed screen and comes back: a new appearance.
    void reappear() {
        // Pushing and popping without animation makes the page disappear and appear again, and a
        // new appearance asks for its reply again.
        auto other = std::make_shared<ui::ViewController>();
        nav->pushViewController(other, false);
        driver.settle();
        nav->popViewControllerAnimated(false);
        driver.settle();
    }
    QStringList stackTitles() const { return driver.navigationTitles(); }
    // The navigation controller the page presents, such as the log-in stack; null when nothing, or
    // something else, is presented.
    std::shared_ptr<ui::NavigationController> presented() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(page->presentedViewController());
    }

    std::shared_ptr<svc::ScriptedSocialClient> social =
        std::make_shared<svc::ScriptedSocialClient>();
    std::shared_ptr<svc::ScriptedAnalytics> analytics = std::make_shared<svc::ScriptedAnalytics>();
    std::shared_ptr<svc::ScriptedPushClient> push = std::make_shared<svc::ScriptedPushClient>();
    QObject listener;
    QStringList posted;
    int summariesStored = 0;
    support::ScreenDriver driver;
    std::shared_ptr<ShouYeViewController> page;
    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace

// A survey_num stored from an earlier log-in does not make the page a member's: with no token it
// asks for "home" with only action and duid.
TEST_F(HomePage, VisitorSeesTheMemberCountTickerAndALogInItem) {
    store(keys::survey_num, QStringLiteral("4")); // left from an earlier log-in
    // The points arrive once as text and once as a number and read the same in the ticker; the
    // extra field is ignored.
    scriptVisitor(
        1286531,
        QJsonArray{
            QJsonObject{
                {"nickname", "小鱼儿"}, {"point", "500"}, {"prize", "50元话费"}, {"extra", 1}},
            QJsonObject{{"nickname", "晴天"}, {"point", 3000}, {"prize", "京东购物卡"}}});
    showPage(QStringLiteral("home"));

    const auto request = sandbox().requestsFor(QStringLiteral("home")).constLast();
    EXPECT_EQ(request.parameters.keys(), (QStringList{"action", "duid"}));
    EXPECT_EQ(page->title(), QStringLiteral("朗卡"));
    EXPECT_TRUE(driver.hasText(QStringLiteral("正在赚奖品的会员已有")));
    // The count label reaches its number by counting up, so it is waited for.
    ASSERT_TRUE(driver.waitUntil([&] { return page->numLabel()->text() == "1286531"; }));
    MarqueeListView* ticker = page->topViewForAnonymous()->prizeExchangeADView();
    ASSERT_EQ(ticker->titlesGroup().size(), 2u);
    EXPECT_EQ(ticker->titlesGroup()[0].advertisingStr,
              QStringLiteral("小鱼儿用户,刚使用了500金币兑换了“50元话费”"));
    EXPECT_EQ(ticker->titlesGroup()[1].advertisingStr,
              QStringLiteral("晴天用户,刚使用了3000金币兑换了“京东购物卡”"));
    // The ticker steps on its own and takes no touches.
    EXPECT_TRUE(ticker->isStepping());
    EXPECT_FALSE(ticker->isUserInteractionEnabled());
    EXPECT_TRUE(driver.findAll<ButtonsGroupView>().size() == 1);
    // No button named countBadge appears for a visitor, and there is neither a left bar item nor a
    // notification icon.
    for (ui::View* badge : driver.findAll<ui::Button>()) {
        EXPECT_NE(badge->objectName(), QStringLiteral("countBadge")) << "no badge for a visitor";
    }
    EXPECT_EQ(page->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_FALSE(driver.findByObjectName(QStringLiteral("notificationIcon")));

    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
    ASSERT_TRUE(presented());
    EXPECT_EQ(presented()->topViewController()->title(), QStringLiteral("登录"));
}

TEST_F(HomePage, VisitorMemberCountSentAsTextCountsUpToItsNumber) {
    // users_num sent as the text "1286531" counts up to the same figure as the number does.
    scriptJson(QStringLiteral("home"),
               {{"code", 1},
                {"data", QJsonObject{{"users_num", "1286531"}, {"exchange_list", QJsonArray{}}}}});
    showPage(QStringLiteral("home"));
    EXPECT_TRUE(driver.waitUntil([&] { return page->numLabel()->text() == "1286531"; }));
}

TEST_F(HomePage, SummarySuccessWithoutItsDataChangesNothingStored) {
    // Shapes of data that are not an object: absent, null, an array, a string and a number.
    const QJsonValue shapes[] = {QJsonValue(QJsonValue::Undefined), QJsonValue(), QJsonArray{1, 2},
                                 QStringLiteral("none"), 5};
    for (const QJsonValue& data : shapes) {
        SCOPED_TRACE(QJsonDocument(QJsonObject{{"data", data}}).toJson().toStdString());
        // The keys are rewritten each round, so a round that changed them cannot hide behind the
        // one before.
        store(keys::survey_point, QStringLiteral("77"));
        store(keys::survey_num, QStringLiteral("4"));
        store(keys::uid, QStringLiteral("u-9"));
        store(keys::hostAvatar, QStringLiteral("a.jpg"));
        Config::setToken(QStringLiteral("t-123"));
        QJsonObject body{{"code", 1}, {"txt", ""}};
        // Undefined stands for leaving data out of the body entirely.
        if (!data.isUndefined())
            body.insert("data", data);
        scriptJson(QStringLiteral("myHome"), body);
        showPage(QStringLiteral("myHome"));
        EXPECT_EQ(stored(keys::survey_point), QStringLiteral("77"));
        EXPECT_EQ(stored(keys::survey_num), QStringLiteral("4"));
        EXPECT_EQ(stored(keys::uid), QStringLiteral("u-9"));
        EXPECT_EQ(stored(keys::hostAvatar), QStringLiteral("a.jpg"));
    }
}

TEST_F(HomePage, VisitorTickerKeepsItsItemsUntilANewHeaderIsBuilt) {
    scriptVisitor(10, QJsonArray{QJsonObject{{"nickname", "甲"}, {"point", "1"}, {"prize", "A"}}});
    showPage(QStringLiteral("home"));
    // Keeps the ticker of the header built now, so its items can be checked after later replies.
    MarqueeListView* first = page->topViewForAnonymous()->prizeExchangeADView();
    ASSERT_TRUE(driver.waitUntil([&] { return first->titlesGroup().size() == 1; }));

    // A later reply for the same header leaves its ticker alone.
    scriptVisitor(11, QJsonArray{QJsonObject{{"nickname", "乙"}, {"point", "2"}, {"prize", "B"}}});
    // Asks for the visitor figures again; the count label moves to 11 on the same header.
    page->getInforForAnonymous();
    ASSERT_TRUE(driver.waitUntil(
        [&] { return requests("home") == 2 && page->numLabel()->text() == "11"; }));
    // The existing ticker still shows its first item, although the count has moved on.
    EXPECT_EQ(first->titlesGroup()[0].nickname, QStringLiteral("甲"));

    // A new appearance builds a new header, and its ticker holds the latest reply's single item.
    reappear();
    ASSERT_TRUE(driver.waitUntil([&] {
        auto* header = page->topViewForAnonymous();
        return header && header->prizeExchangeADView()->titlesGroup().size() == 1 &&
               header->prizeExchangeADView()->titlesGroup()[0].nickname == QStringLiteral("乙");
    }));
}

TEST_F(HomePage, VisitorFiguresWithAnotherCodeKeepTheLoadingText) {
    // Code 0 from "home" leaves the label on its loading text and raises no alert.
    scriptJson(QStringLiteral("home"), {{"code", 0}, {"txt", "维护中"}});
    showPage(QStringLiteral("home"));
    driver.settle();
    EXPECT_EQ(page->numLabel()->text(), QStringLiteral("加载中"));
    EXPECT_FALSE(driver.topAlert());
}

TEST_F(HomePage, MemberHeaderShowsTheStoredBalanceAndTheBarIcons) {
    // The stored balance equals the reply's, so nothing counts: the label shows it grouped at
    // once, 1234567 as "1,234,567".
    store(keys::survey_point, QStringLiteral("1234567"));
    showMember({{"survey_point", 1234567}});

    const auto request = sandbox().requestsFor(QStringLiteral("myHome")).constLast();
    // A member's request carries the token, and the URL carries the app version as v=.
    EXPECT_EQ(request.parameters.keys(), (QStringList{"action", "duid", "token"}));
    EXPECT_EQ(request.parameter(QStringLiteral("token")), QStringLiteral("t-123"));
    EXPECT_EQ(request.url.query(), QStringLiteral("v=") + ns::Bundle::shortVersion());
    EXPECT_TRUE(driver.hasText(QStringLiteral("金币总余额")));
    EXPECT_TRUE(driver.findButton(QStringLiteral("邀请好友")));
    EXPECT_TRUE(driver.hasText(QStringLiteral("快速获取金币小秘密！")));
    EXPECT_FALSE(driver.hasText(QStringLiteral("正在赚奖品的会员已有")));
    EXPECT_EQ(page->numLabel()->text(), QStringLiteral("1,234,567"));
    EXPECT_TRUE(driver.findByObjectName(QStringLiteral("notificationIcon")));
    EXPECT_TRUE(driver.findByObjectName(QStringLiteral("inviteIcon")));
    EXPECT_FALSE(driver.findButton(QStringLiteral("登录")));
    EXPECT_EQ(page->topViewForAnonymous(), nullptr);
}

TEST_F(HomePage, SummaryWritesTheMemberKeysInOrder) {
    // One observer per key records the order of writes; the list ends with uid, which showMember
    // relies on.
    QStringList written;
    const QStringList order = {keys::hostAvatar,    keys::grade,        keys::survey_point,
                               keys::survey_num,    keys::activity_num, keys::bbs_num,
                               keys::survey_pc_num, keys::news_num,     keys::uid};
    for (const QString& key : order)
        ns::UserDefaults::standardUserDefaults().addObserver(
            &listener, key, [&written, key](const auto&, const auto&) { written << key; });

    showMember({{"avatar", "ab12.jpg"},
                {"grade", "3"},
                {"survey_point", 860},
                {"survey_num", "2"},
                {"activity_num", 1},
                {"bbs_num", 0},
                {"survey_pc_num", 11},
                {"news_num", 4},
                {"uid", "u8d3k2q"},
                {"nickname", "演示用户"}});

    EXPECT_EQ(written, order);
    // Numbers in the reply are stored as text: 860 becomes "860" and 0 becomes "0".
    const std::vector<std::pair<QString, QString>> values = {
        {keys::hostAvatar, "ab12.jpg"}, {keys::grade, "3"},        {keys::survey_point, "860"},
        {keys::survey_num, "2"},        {keys::activity_num, "1"}, {keys::bbs_num, "0"},
        {keys::survey_pc_num, "11"},    {keys::news_num, "4"},     {keys::uid, "u8d3k2q"}};
    for (const auto& [key, value] : values) {
        EXPECT_EQ(stored(key), value) << key.toStdString();
    }
    // The badges follow at once: 2 mobile, 1 activity, none for the groups, "many" for the PC.
    ButtonsGroupView* buttons = page->buttonsGroupView();
    EXPECT_EQ(buttons->countForSurveyForPhone()->currentTitle(), QStringLiteral("2"));
    EXPECT_FALSE(buttons->countForSurveyForPhone()->isHidden());
    EXPECT_FALSE(buttons->countForActivityCenter()->isHidden());
    EXPECT_TRUE(buttons->countForDiscussionGroup()->isHidden());
    // A PC count of 11 shows no number, only the three-point red badge image.
    EXPECT_EQ(buttons->countForSurveyForComputer()->currentTitle(), QString());
    EXPECT_EQ(buttons->countForSurveyForComputer()->currentBackgroundImage(),
              ui::Image::imageNamed(QStringLiteral("Home_RedBadgeThreePoints")));
}

// A reply without uid or avatar removes those stored keys instead of leaving the old values.
TEST_F(HomePage, SummaryWithoutTextsRemovesThemAndOtherCodesChangeNothing) {
    store(keys::uid, QStringLiteral("old"));
    showMember({{"survey_point", 5}});
    EXPECT_FALSE(stored(keys::uid));
    EXPECT_FALSE(stored(keys::hostAvatar));

    store(keys::survey_point, QStringLiteral("77"));
    // A code-0 reply is ignored even with data: the balance stays "77" and no alert is shown.
    scriptJson(QStringLiteral("myHome"),
               {{"code", 0}, {"txt", "忙"}, {"data", QJsonObject{{"survey_point", 1}}}});
    reappear();
    ASSERT_TRUE(driver.waitUntil([&] { return requests("myHome") == 2; }));
    ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
    driver.settle();
    EXPECT_EQ(stored(keys::survey_point), QStringLiteral("77"));
    EXPECT_FALSE(driver.topAlert());
}

TEST_F(HomePage, CoinCounterFollowsTheBalance) {
    struct Case {
        const char* name;
        std::optional<QString> before;
        int after;
        QString shown;
        QString plus;
    };
    // A rise from 120 to 150 counts the label to 150 and shows +30 = 150 − 120, which then fades.
    // With no earlier balance, the label reads "0" after the reply.
    const std::vector<Case> cases = {
        {"rise counts and shows +n", QStringLiteral("120"), 150, QStringLiteral("150"), "+30"},
        {"unchanged shows grouping", QStringLiteral("12345"), 12345, QStringLiteral("12,345"), ""},
        {"fall shows grouping", QStringLiteral("5000"), 4200, QStringLiteral("4,200"), ""},
        {"first balance is not animated", std::nullopt, 300, QStringLiteral("0"), ""},
    };
    for (const auto& c : cases) {
        // Removed first, so the first-balance case really has none and the other cases start from
        // their own value.
        ns::UserDefaults::standardUserDefaults().removeObjectForKey(keys::survey_point);
        if (c.before)
            store(keys::survey_point, *c.before);
        showMember({{"survey_point", c.after}});

        EXPECT_EQ(page->numLabel()->text(), c.shown) << c.name;
        EXPECT_EQ(page->addLabel()->text(), c.plus) << c.name;
        // Only a rise shows a plus label, and the test waits for it to fade to alpha 0.
        if (!c.plus.isEmpty()) {
            EXPECT_TRUE(driver.waitUntil([&] { return page->addLabel()->alpha() == 0; })) << c.name;
        }
    }
}

// Removing the stored balance after it is shown leaves the label as it is.
TEST_F(HomePage, RemovingTheBalanceChangesNothingOnThePage) {
    store(keys::survey_point, QStringLiteral("40"));
    showMember({{"survey_point", 40}});
    ns::UserDefaults::standardUserDefaults().removeObjectForKey(keys::survey_point);
    EXPECT_EQ(page->numLabel()->text(), QStringLiteral("40"));
}

TEST_F(HomePage, NotificationBadgeFollowsTheIconBadgeAndRisingNews) {
    struct Case {
        int iconBadge;
        bool shown;
        QString title;
        const char* image;
    };
    // Icon badge 0 hides the badge, 7 shows its number, and 12 shows no number and the three-point
    // image instead.
    const std::vector<Case> cases = {{0, false, {}, "YellowBadgeBG"},
                                     {7, true, QStringLiteral("7"), "YellowBadgeBG"},
                                     {12, true, {}, "Home_YellowBadgeThreePoint"}};
    for (const auto& c : cases) {
        ui::Application::sharedApplication().setApplicationIconBadgeNumber(c.iconBadge);
        showMember();
        ui::Button* badge = page->badgeNumForNoti();
        ASSERT_TRUE(badge);
        EXPECT_EQ(!badge->isHidden(), c.shown) << c.iconBadge;
        if (c.shown) {
            EXPECT_EQ(badge->currentTitle(), c.title) << c.iconBadge;
            EXPECT_EQ(badge->currentBackgroundImage(),
                      ui::Image::imageNamed(QString::fromLatin1(c.image)));
            // Beside the 24-pt icon, 2 pt to its right and 5 pt above it.
            const ui::Rect icon = page->badgeNumForNoti()->superview()->subviews().front()->frame();
            // 26 = the 24-pt icon's width plus 2.
            EXPECT_EQ(badge->frame().x() - icon.x(), 26);
            EXPECT_EQ(badge->frame().y() - icon.y(), -5);
            EXPECT_EQ(badge->frame().size, (ui::Size{15, 16}));
        }
        // The notification flag follows the icon badge.
        EXPECT_EQ(page->hasNotificationToShow(), c.shown);
    }

    ui::Application::sharedApplication().setApplicationIconBadgeNumber(0);
    // With the icon badge at 0, news_num rising from 3 to 5 flags an announcement and shows 5 − 3
    // = 2 on the badge.
    store(keys::news_num, QStringLiteral("3"));
    showMember({{"news_num", 5}});
    EXPECT_TRUE(page->hasAnnouncementToShow());
    EXPECT_FALSE(page->badgeNumForNoti()->isHidden());
    EXPECT_EQ(page->badgeNumForNoti()->currentTitle(), QStringLiteral("2"));

    // In the opened menu the announcement badge shows, while the notification badge, with nothing
    // behind it, stays hidden.
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("notificationIcon"))));
    ASSERT_TRUE(page->badgeBtnForAnnouncement());
    EXPECT_FALSE(page->badgeBtnForAnnouncement()->isHidden());
    EXPECT_TRUE(page->badgeBtnForNotification()->isHidden());
}

TEST_F(HomePage, FirstLogInFailureIsSilentAndLaterOnesAlert) {
    Config::setToken(QStringLiteral("expired"));
    scriptJson(QStringLiteral("myHome"), {{"code", -1}, {"txt", "登录已失效，请重新登录"}});
    showPage(QStringLiteral("myHome"));
    // The first failed summary is counted but raises nothing.
    ASSERT_TRUE(driver.waitUntil([&] { return page->failureCount() == 1; }));
    EXPECT_FALSE(driver.topAlert());

    // The second failure, code −2, alerts with the server's text and one button; answering it
    // presents the log-in stack.
    scriptJson(QStringLiteral("myHome"), {{"code", -2}, {"txt", "账号在别处登录"}});
    reappear();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(page->failureCount(), 2);
    const auto alert = driver.topAlert();
    EXPECT_EQ(alert->title, QStringLiteral("警告"));
    EXPECT_EQ(alert->message, QStringLiteral("账号在别处登录"));
    EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    ASSERT_TRUE(driver.waitUntil([&] { return presented() != nullptr; }));
    EXPECT_EQ(presented()->topViewController()->title(), QStringLiteral("登录"));
}

TEST_F(HomePage, TransportFailureShowsTheErrorText) {
    // An HTTP 500 puts the transport's error text on the page.
    scriptJson(QStringLiteral("home"), {{"code", 1}}, 500);
    showPage(QStringLiteral("home"));
    EXPECT_TRUE(driver.waitUntil([&] {
        return driver.hasText(QStringLiteral("Request failed: internal server error (500)"));
    }));
}

TEST_F(HomePage, FunctionButtonsOpenTheirScreensForAMember) {
    struct Case {
        QString button;
        QStringList stack;
        QString whichSurvey;
        QStringList posted;
        QString request;
    };
    const QString home = QStringLiteral("朗卡");
    // The activity centre and discussion groups push a screen. The two survey buttons push
    // nothing: they set ShowWhichSurvey to "0" for phone or "1" for web and post "ShowSurvey".
    const std::vector<Case> cases = {
        {QStringLiteral("活动中心"), {home, QStringLiteral("活动中心")}, {}, {}, {}},
        {QStringLiteral("手机问卷"),
         {home},
         QStringLiteral("0"),
         {QStringLiteral("ShowSurvey")},
         {}},
        {QStringLiteral("网页问卷"),
         {home},
         QStringLiteral("1"),
         {QStringLiteral("ShowSurvey")},
         {}},
        {QStringLiteral("讨论组"),
         {home, QStringLiteral("讨论组")},
         {},
         {},
         QStringLiteral("myLiveBbs")},
    };
    // The activity centre's list is answered: a failure's notice would stay over the next case.
    scriptJson(QStringLiteral("myLiveActivitys"),
               {{"code", 1}, {"txt", ""}, {"data", QJsonArray{}}});
    for (const auto& c : cases) {
        // Removed each round, so a button that does not set the choice reads as empty.
        Config::removeShowWhichSurvey();
        showMember();
        posted.clear();

        ASSERT_TRUE(driver.tap(driver.findButton(c.button))) << c.button.toStdString();
        driver.settle();

        EXPECT_EQ(stackTitles(), c.stack) << c.button.toStdString();
        EXPECT_EQ(Config::showWhichSurvey().value_or(QString()), c.whichSurvey);
        EXPECT_EQ(posted, c.posted) << c.button.toStdString();
        EXPECT_EQ(page->presentedViewController(), nullptr);
        // Screens pushed from the page hide the tab bar.
        if (c.stack.size() > 1) {
            EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed());
        }
        // Only the discussion case expects a request, and it must carry the member's token.
        if (!c.request.isEmpty()) {
            const auto request = waitForRequest(c.request);
            ASSERT_TRUE(request);
            EXPECT_EQ(request->parameter(QStringLiteral("token")), QStringLiteral("t-123"));
        }
    }
}

TEST_F(HomePage, DiscussionButtonOpensTheMembersGroupsAsCards) {
    showMember();
    // Scripted after showMember, so this reply answers the groups screen rather than the page's
    // setup.
    scriptJson(QStringLiteral("myLiveBbs"),
               {{"code", 1},
                {"txt", ""},
                {"data", QJsonArray{QJsonObject{{"bid", 31},
                                                {"subject", "夏季饮料口味讨论"},
                                                {"replying", 4},
                                                {"asking", 1},
                                                {"replied", 12}}}}});
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("讨论组"))));
    driver.settle();

    auto groups = std::dynamic_pointer_cast<NewDiscussionGroupVC>(nav->topViewController());
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->title(), QStringLiteral("讨论组"));
    EXPECT_TRUE(groups->hidesBottomBarWhenPushed());
    ASSERT_TRUE(
        driver.waitUntil([&] { return driver.hasText(QStringLiteral("夏季饮料口味讨论")); }));
    EXPECT_TRUE(driver.hasText(QStringLiteral("追问")));
    // Opening the groups screen reports "DiscussionGroup" to analytics.
    EXPECT_TRUE(analytics->openPages().contains(QStringLiteral("DiscussionGroup")));
}

// For a visitor every function button presents log-in, pushes nothing, leaves ShowWhichSurvey
// unset and posts "BackToHome".
TEST_F(HomePage, FunctionButtonsPresentLogInForAVisitor) {
    scriptVisitor(1, {});
    for (const QString& title : {QStringLiteral("活动中心"), QStringLiteral("手机问卷"),
                                 QStringLiteral("网页问卷"), QStringLiteral("讨论组")}) {
        showPage(QStringLiteral("home"));
        posted.clear();

        ASSERT_TRUE(driver.tap(driver.findButton(title))) << title.toStdString();

        ASSERT_TRUE(presented()) << title.toStdString();
        EXPECT_EQ(presented()->topViewController()->title(), QStringLiteral("登录"));
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_FALSE(Config::showWhichSurvey());
        EXPECT_EQ(posted, QStringList{QStringLiteral("BackToHome")});
    }
}

TEST_F(HomePage, BalanceTapOpensTheCoinRecords) {
    showMember();
    // Tapping the balance opens the coin records, which ask for 10 rows.
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("numLabel"))));
    EXPECT_EQ(stackTitles(), (QStringList{QStringLiteral("朗卡"), QStringLiteral("金币明细")}));
    const auto request = waitForRequest(QStringLiteral("myReward"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->parameter(QStringLiteral("rows")), QStringLiteral("10"));
}

TEST_F(HomePage, NotificationMenuOpensAnnouncementsAndNotifications) {
    // Icon badge 3 and news rising from 1 to 2 give the page both kinds of notice to show.
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(3);
    store(keys::news_num, QStringLiteral("1"));
    showMember({{"news_num", 2}});
    ASSERT_TRUE(page->hasAnnouncementToShow());
    ASSERT_TRUE(page->hasNotificationToShow());

    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("notificationIcon"))));
    ASSERT_TRUE(page->popMenu());
    // The menu under the left icon sits at (15, 74), 80 wide.
    EXPECT_EQ(page->popMenu()->container()->frame(), (ui::Rect{15, 74, 80, 84.5}));
    EXPECT_FALSE(page->badgeBtnForNotification()->isHidden());
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("公告"))));
    EXPECT_TRUE(driver.waitUntil([&] { return page->popMenu() == nullptr; }));
    EXPECT_EQ(stackTitles(), (QStringList{QStringLiteral("朗卡"), QStringLiteral("公告")}));
    // Opening announcements clears their flag, and the list asks from offset 0.
    EXPECT_FALSE(page->hasAnnouncementToShow());
    const auto news = waitForRequest(QStringLiteral("getNews"));
    ASSERT_TRUE(news);
    EXPECT_EQ(news->parameter(QStringLiteral("offset")), QStringLiteral("0"));

    nav->popViewControllerAnimated(false);
    // Popping back shows the page again, which stores a second summary; waiting for the overlay to
    // go lets the next tap land on the settled page.
    ASSERT_TRUE(driver.waitUntil([&] { return summariesStored == 2; }));
    ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("notificationIcon"))));
    // With the announcement seen, its badge in the menu is hidden.
    EXPECT_TRUE(page->badgeBtnForAnnouncement()->isHidden());
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("通知"))));
    driver.settle();
    EXPECT_EQ(stackTitles(), (QStringList{QStringLiteral("朗卡"), QStringLiteral("通知")}));
    // Opening notifications clears the flag, zeroes the icon badge and asks the push client to
    // reset its badge.
    EXPECT_FALSE(page->hasNotificationToShow());
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(push->callNames().contains(QStringLiteral("resetBadge")));
}

TEST_F(HomePage, TapOutsideTheMenuClosesIt) {
    showMember();
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("inviteIcon"))));
    ASSERT_TRUE(page->popMenu());
    // The invite menu sits at the right, at x = 225 on the 320-wide screen; calling
    // coverBtnOnClick closes it without opening anything.
    EXPECT_EQ(page->popMenu()->container()->frame(), (ui::Rect{225, 74, 80, 80.5}));
    page->popMenu()->coverBtnOnClick();
    EXPECT_TRUE(driver.waitUntil([&] { return page->popMenu() == nullptr; }));
    EXPECT_EQ(stackTitles(), QStringList{QStringLiteral("朗卡")});
}

TEST_F(HomePage, InviteEntriesOpenTheInvitationPage) {
    showMember();
    // The menu item and the header button push the same invitation page, and each opening asks for
    // "myInvitation", two requests in all.
    for (const bool fromMenu : {true, false}) {
        if (fromMenu) {
            ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("inviteIcon"))));
            ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("邀请"))));
        } else {
            ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("邀请好友"))));
        }
        driver.settle();
        EXPECT_EQ(stackTitles(), (QStringList{QStringLiteral("朗卡"), QStringLiteral("邀请好友")}));
        EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed());
        nav->popViewControllerAnimated(false);
        ASSERT_TRUE(driver.waitUntil([] { return HUDView::currentOverlay() == nullptr; }));
        driver.settle();
    }
    EXPECT_TRUE(driver.waitUntil([&] { return requests("myInvitation") == 2; }));
}

TEST_F(HomePage, ShareEntryPresentsTheSharePanelWithTheMembersLink) {
    store(keys::survey_point, QStringLiteral("888"));
    // The balance 888 and the uid u8d3k2q go into the share texts and the link.
    showMember({{"survey_point", 888}, {"uid", "u8d3k2q"}});

    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("inviteIcon"))));
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("分享"))));

    ASSERT_EQ(social->sharePanels().size(), 1);
    const auto& panel = social->sharePanels().constFirst();
    // The panel offers five platforms in this order, with no panel text but an image.
    EXPECT_EQ(panel.platforms, (QList<Platform>{Platform::WechatSession, Platform::WechatTimeline,
                                                Platform::QQ, Platform::Weibo, Platform::Qzone}));
    EXPECT_TRUE(panel.shareText.isEmpty());
    EXPECT_FALSE(panel.shareImage.isNull());
    // The link is the sandbox's root plus the invite path and the member's uid.
    const QString link = sandbox().rootUrl() + QStringLiteral("web/app/invite?u=u8d3k2q");
    const QString rich =
        QStringLiteral("我有多有钱，888。嘴巴不要张这么大哟，你也来试试吧说不定比我赚的还多！");
    const QString plain = QStringLiteral("钱来了请伸手，超好赚的app，你一定要放在手机里。");

    // Choosing a platform makes one share call with the platform's name, the link, a title, the
    // text and an empty last argument, and closes the menu.
    ASSERT_TRUE(social->choose(Platform::WechatSession));
    ASSERT_TRUE(social->calls(QStringLiteral("share")).size() == 1);
    EXPECT_EQ(social->calls(QStringLiteral("share")).constFirst().arguments,
              (QStringList{QStringLiteral("WechatSession"), link, QStringLiteral("我就是来炫下富"),
                           rich, QString()}));
    EXPECT_TRUE(driver.waitUntil([&] { return page->popMenu() == nullptr; }));

    struct Expected {
        Platform platform;
        QString title;
        QString text;
        bool image;
        bool resource;
    };
    // Weibo gets the rich text with the link appended, an image and a URL marked as a resource; no
    // other platform gets an image.
    const std::vector<Expected> expected = {
        {Platform::WechatSession, QStringLiteral("我就是来炫下富"), rich, false, false},
        {Platform::WechatTimeline, {}, plain, false, false},
        {Platform::QQ, QStringLiteral("我就是来炫下富"), rich, false, false},
        {Platform::Qzone, QStringLiteral("朗卡"), plain, false, false},
        {Platform::Weibo, {}, rich + link, true, true},
    };
    ASSERT_EQ(panel.contents.size(), int(expected.size()));
    for (const auto& e : expected) {
        const auto it = std::find_if(panel.contents.begin(), panel.contents.end(),
                                     [&](const auto& c) { return c.platform == e.platform; });
        ASSERT_NE(it, panel.contents.end());
        EXPECT_EQ(it->url, link);
        EXPECT_EQ(it->title, e.title);
        EXPECT_EQ(it->text, e.text);
        EXPECT_EQ(!it->image.isNull(), e.image);
        EXPECT_EQ(it->urlAsResource, e.resource);
    }
}

TEST_F(HomePage, ShareTextsOfAMemberWithoutCoins) {
    showMember({{"survey_point", 0}, {"uid", "u1"}});
    // onclickedShareFriend opens the panel directly, without the menu.
    page->onclickedShareFriend();
    ASSERT_EQ(social->sharePanels().size(), 1);
    const auto& contents = social->sharePanels().constFirst().contents;
    const auto chat = std::find_if(contents.begin(), contents.end(), [](const auto& c) {
        return c.platform == Platform::WechatSession;
    });
    // With a balance of 0 the chat share uses another title and text, and no balance appears in
    // them.
    EXPECT_EQ(chat->title, QStringLiteral("真的超好赚"));
    EXPECT_EQ(chat->text, QStringLiteral("我正在朗卡答问卷赚钱呢。每份问卷2-600元，快来试试看。"));
}

TEST_F(HomePage, GuideChoiceIsActedOnOnce) {
    // The register screen is replaced by a plain screen titled "注册", so its presentation can be
    // recognised by title.
    ScreenRoutes::setRegisterViewControllerMaker([] {
        auto screen = std::make_shared<ui::ViewController>();
        screen->setTitle(QStringLiteral("注册"));
        return screen;
    });
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("AfterNFShowLogin"), QStringLiteral("登录")},
        {QStringLiteral("AfterNFShowRegister"), QStringLiteral("注册")},
        {QStringLiteral("something else"), QString()}};
    // Each choice is cleared once the page has appeared. The two known ones present log-in or
    // register; any other presents nothing.
    for (const auto& [choice, title] : cases) {
        Config::setAfterNewFeatureShow(choice);
        scriptVisitor(1, {});
        showPage(QStringLiteral("home"));
        driver.settle();

        EXPECT_FALSE(Config::afterNewFeatureShow()) << choice.toStdString();
        if (title.isEmpty()) {
            EXPECT_EQ(page->presentedViewController(), nullptr);
            continue;
        }
        ASSERT_TRUE(presented()) << choice.toStdString();
        EXPECT_EQ(presented()->topViewController()->title(), title);
        // After a dismissal and a new appearance nothing is presented again, since the choice was
        // cleared.
        page->dismissViewControllerAnimated(false);
        driver.settle();
        reappear();
        EXPECT_EQ(page->presentedViewController(), nullptr) << "acted on once";
    }
}

TEST_F(HomePage, LaunchPushDestinationIsPostedOnceAfterAppearing) {
    // "3", stored as the launching push's destination, is posted as PresentNewView's object once
    // the page appears and is then cleared, so a reappearance posts nothing more.
    Config::setAPNSActivity(QStringLiteral("3"));
    scriptVisitor(1, {});
    showPage(QStringLiteral("home"));
    EXPECT_EQ(posted, QStringList{QStringLiteral("3")});
    EXPECT_FALSE(Config::aPNSActivity());
    reappear();
    EXPECT_EQ(posted, QStringList{QStringLiteral("3")});
}

TEST_F(HomePage, ReportsItsAnalyticsPageAndRegistersTheWebAgent) {
    scriptVisitor(1, {});
    showPage(QStringLiteral("home"));
    // The page reports "ShouYe" as open; the web agent gets " Pollmint/" and the bundle's short
    // version appended.
    EXPECT_EQ(analytics->openPages(), QStringList{QStringLiteral("ShouYe")});
    EXPECT_EQ(ui::UserAgent::agentForNewWebView(QStringLiteral("Engine/1.0")),
              QStringLiteral("Engine/1.0 Pollmint/") + ns::Bundle::shortVersion());

    // Pushing another screen over the page ends its analytics page.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    driver.settle();
    EXPECT_TRUE(analytics->openPages().isEmpty());
    EXPECT_EQ(analytics->calls(QStringLiteral("endPage")).size(), 1);
}

// Once the page has disappeared, changes to the stored balance and news reach neither the label
// nor the announcement flag.
TEST_F(HomePage, CountObserversEndWhenThePageDisappears) {
    store(keys::survey_point, QStringLiteral("10"));
    showMember({{"survey_point", 10}});
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    driver.settle();

    store(keys::survey_point, QStringLiteral("50"));
    store(keys::news_num, QStringLiteral("9"));
    EXPECT_EQ(page->numLabel()->text(), QStringLiteral("10"));
    EXPECT_FALSE(page->hasAnnouncementToShow());
}

TEST_F(HomePage, ScreenshotsOfTheMemberAndVisitorPages) {
    // POLLMINT_SCREENS_DIR (for example docs/screens) keeps the pictures for readers.
    const std::vector<std::pair<bool, QString>> cases = {
        {true, QStringLiteral("home-member.png")}, {false, QStringLiteral("home-visitor.png")}};
    for (const auto& [member, name] : cases) {
        const int before = requests(member ? "myHome" : "home");
        ui::Application::sharedApplication().setApplicationIconBadgeNumber(member ? 3 : 0);
        if (member) {
            Config::setToken(QStringLiteral("t-123"));
            store(keys::survey_point, QStringLiteral("12860"));
            scriptJson(QStringLiteral("myHome"), summary({{"survey_point", 12860},
                                                          {"survey_num", 3},
                                                          {"survey_pc_num", 12},
                                                          {"activity_num", 1},
                                                          {"bbs_num", 0},
                                                          {"news_num", 4}}));
        } else {
            Config::removeToken();
            scriptVisitor(
                1286531,
                QJsonArray{
                    QJsonObject{{"nickname", "小鱼儿"}, {"point", "500"}, {"prize", "50元话费"}},
                    QJsonObject{
                        {"nickname", "晴天"}, {"point", "3000"}, {"prize", "京东购物卡300元"}},
                    QJsonObject{{"nickname", "阿木"}, {"point", "120"}, {"prize", "10个Q币"}}});
        }
        // The page is shown inside the tab shell, where it is the top screen of the first tab's
        // stack.
        auto shell = driver.show(std::make_shared<PMTabBarController>());
        auto* homeStack =
            dynamic_cast<ui::NavigationController*>(shell->viewControllers()[0].get());
        auto home = std::dynamic_pointer_cast<ShouYeViewController>(homeStack->topViewController());
        ASSERT_TRUE(home);
        ASSERT_TRUE(
            driver.waitUntil([&] { return requests(member ? "myHome" : "home") > before; }));
        // The label reads "12,860", grouped, for a member and the raw count for a visitor.
        ASSERT_TRUE(driver.waitUntil([&] {
            return HUDView::currentOverlay() == nullptr &&
                   home->numLabel()->text() == (member ? "12,860" : "1286531");
        }));

        const QImage shot = driver.keepScreenshot(name);
        ASSERT_FALSE(shot.isNull());
        // The shot keeps the screen's 320:568 shape at any scale: width × 568 equals height × 320.
        EXPECT_EQ(shot.width() * 568, shot.height() * 320);
        // The red bar at the top.
        const QColor bar = shot.pixelColor(shot.width() / 4, shot.height() * 40 / 568);
        // Sampled a quarter of the way across and 40/568 of the way down, inside the bar; each
        // channel must be within 2 of 243, 74, 81.
        EXPECT_NEAR(bar.red(), 243, 2);
        EXPECT_NEAR(bar.green(), 74, 2);
        EXPECT_NEAR(bar.blue(), 81, 2);
    }
}
