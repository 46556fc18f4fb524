/*
 * Drives the app delegate's launch against a scripted sandbox server and a scripted push client,
 * checking the requests it sends, what it writes to user defaults and which root screen it picks.
 * Before each test the fixture installs a fresh push client and marks the application active.
 * launch() makes a new delegate and calls its finished-launching hook, so each test stores
 * defaults and scripts replies before calling it. TearDown drops the delegate and lets the event
 * loop run briefly so late callbacks land, then clears the notification store before the sandbox
 * goes. Two tests call static helpers directly, with no launch.
 */
#include "app/AppDelegate.h"
#include "app/AppScreens.h"
#include "common/records/PMNotiParameters.h"
#include "common/records/PMNotificationTool.h"
#include "common/widgets/AppColors.h"
#include "net/Config.h"
#include "net/MyMD5.h"
#include "net/ServerClient.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/PushClient.h"
#include "platform/services/ScriptedPushClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AnsweredActions.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// The tests use code 1 with data for success and codes 0 or -1 for a refusal.
QJsonObject reply(int code, const QJsonObject& data = {}) {
    return {{QStringLiteral("code"), code},
            {QStringLiteral("txt"), QString()},
            {QStringLiteral("data"), data}};
}

class AppDelegateTest : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // A new client for each test, so recorded calls and delivered pushes never carry over.
        push = std::make_shared<svc::ScriptedPushClient>();
        svc::PushClient::install(push);
        ui::Application::sharedApplication().setApplicationState(ui::ApplicationState::Active);
    }
    void TearDown() override {
        // The delegate is dropped first, so its work stops before the store and the sandbox are
        // torn down.
        delegate.reset();
        // The condition never holds, so this only runs the event loop for the timeout of 50,
        // letting queued replies and callbacks finish.
        support::waitUntil([] { return false; }, 50);
        PMNotificationTool::resetDatabase();
        SandboxFixture::TearDown();
    }

    void launch(const QJsonObject& options = {}) {
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunchingWithOptions(options);
    }

    QStringList actions() const {
        QStringList list;
        // The const_cast is needed because sandbox() is not const.
        for (const auto& r : const_cast<AppDelegateTest*>(this)->sandbox().requests())
            list << r.action;
        return list;
    }

    bool rootIs(const std::shared_ptr<ui::ViewController>& expected) const {
        auto root = delegate->window()->rootViewController();
        // Only the dynamic types are compared, so a freshly made screen of the expected kind can
        // stand for the real root.
        return root && typeid(*root) == typeid(*expected);
    }

    ns::UserDefaults& store() { return ns::UserDefaults::standardUserDefaults(); }

    std::shared_ptr<svc::ScriptedPushClient> push;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(AppDelegateTest, FirstRunReportsTheDeviceAndShowsTheGuide) {
    // The first-run flag is unset in a fresh sandbox, so this launch sends the device report.
    scriptJson(QStringLiteral("uploadDevice"), reply(0));
    launch();

    const auto request = waitForRequest(QStringLiteral("uploadDevice"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url.query(), QString()); // the plain method: no version
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("action"), QStringLiteral("uploadDevice")},
        {QStringLiteral("platform"), QStringLiteral("2")},
        {QStringLiteral("duid"), MyMD5::duid()},
        {QStringLiteral("imei"), MyMD5::getUUID()},
        {QStringLiteral("mac"), QString()},
        {QStringLiteral("brand"), QStringLiteral("Apple")},
    };
    // The name of the failing parameter is printed with the failure.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(request->parameter(name), value) << name.toStdString();
    // Model and version depend on the host, so only their presence is checked.
    EXPECT_FALSE(request->parameter(QStringLiteral("model")).isEmpty());
    EXPECT_FALSE(request->parameter(QStringLiteral("version")).isEmpty());

    // Any reply, whatever its code, marks the first run as reported.
    ASSERT_TRUE(
        support::waitUntil([&] { return store().stringForKey(keys::APPFIRSTRun).has_value(); }));
    EXPECT_EQ(store().stringForKey(keys::APPFIRSTRun), QStringLiteral("APPFIRSTRun"));
    EXPECT_EQ(actions(), QStringList{QStringLiteral("uploadDevice")});
    // On a first run the root is the guide, and the bundle version is stored so that the next
    // launch can compare against it.
    EXPECT_TRUE(rootIs(AppScreens::makeGuide()));
    EXPECT_EQ(store().stringForKey(keys::CFBundleVersion), ns::Bundle::bundleVersion());
}

TEST_F(AppDelegateTest, FailedDeviceReportIsRepeatedAtTheNextLaunch) {
    // A 500 text reply is what makes this report count as failed.
    sandbox().script(QStringLiteral("uploadDevice"),
                     sandbox::Reply::text(500, QStringLiteral("x")));
    support::AnsweredActions answered;
    launch();
    // Waiting until the sandbox has answered means the check below sees the state after the reply
    // was handled.
    ASSERT_TRUE(answered.waitFor(QStringLiteral("uploadDevice")));
    // The flag stays unset, so the next launch sends the report again.
    EXPECT_FALSE(store().stringForKey(keys::APPFIRSTRun));
}

// The stored token's renewal and the device report both go at launch, and neither waits for the
// other: the report carries no token, and is answered while the renewal's answer is held.
TEST_F(AppDelegateTest, StoredTokenIsRenewedAndTheDeviceReportWaitsForNoOtherAnswer) {
    // A stored token makes launch send tokenLogin.
    Config::setToken(QStringLiteral("old-token"));
    store().setObject(QStringLiteral("旧昵称"), keys::nickName);
    // The reply has code 1 instead of 0, and the first-run flag is still set after it.
    scriptJson(QStringLiteral("uploadDevice"), reply(1));
    sandbox::Reply renewed =
        sandbox::Reply::json(reply(1, {{QStringLiteral("nickname"), QStringLiteral("小明")},
                                       {QStringLiteral("token"), QStringLiteral("new-token")},
                                       {QStringLiteral("member_id"), 10001},
                                       {QStringLiteral("valid_mobile"), QStringLiteral("Y")},
                                       {QStringLiteral("valid_email"), QJsonValue::Null}}));
    // The gate holds the renewal's answer until it is opened, so the device report's handling can
    // be seen while the renewal is still pending.
    renewed.gate = std::make_shared<sandbox::ReplyGate>();
    sandbox().script(QStringLiteral("tokenLogin"), renewed);
    // This is stored before launch, so the null valid_email in the reply has a value to remove.
    store().setObject(QStringLiteral("Y"), keys::valid_email);
    launch();

    const auto renewal = waitForRequest(QStringLiteral("tokenLogin"));
    ASSERT_TRUE(renewal);
    EXPECT_EQ(renewal->parameter(QStringLiteral("token")), QStringLiteral("old-token"));
    ASSERT_TRUE(
        support::waitUntil([&] { return store().stringForKey(keys::APPFIRSTRun).has_value(); }));
    // The token is unchanged while the renewal's answer is held.
    EXPECT_EQ(Config::token(), QStringLiteral("old-token"));

    renewed.gate->open();
    // Once the gate opens, the answer writes the token, the nickname, HostId taken from member_id
    // as the string "10001", and valid_mobile.
    ASSERT_TRUE(support::waitUntil([&] { return Config::token() == QStringLiteral("new-token"); }));
    EXPECT_EQ(store().stringForKey(keys::nickName), QStringLiteral("小明"));
    EXPECT_EQ(store().stringForKey(keys::HostId), QStringLiteral("10001"));
    EXPECT_EQ(store().stringForKey(keys::valid_mobile), QStringLiteral("Y"));
    EXPECT_FALSE(store().stringForKey(keys::valid_email)); // null: removed, never a crash
    // Each action is sent exactly once.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("tokenLogin")), 1);
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("uploadDevice")), 1);
}

TEST_F(AppDelegateTest, RefusedRenewalForgetsTheMemberButAnOfflineStartKeepsTheLogIn) {
    // The body stops in the middle of an object, so it does not parse.
    sandbox::Reply garbled;
    garbled.body = "{\"code\":1,";
    // A redirect answers nothing about the token, and the post is not sent again as a GET: a GET
    // of the address, were one sent, is refused here, and that refusal taken for the renewal's
    // answer would end the log-in.
    sandbox::Reply redirected = sandbox::Reply::text(302, QStringLiteral("moved"));
    redirected.headers.append(
        {"Location", (sandbox().rootUrl() + QStringLiteral("do.php")).toUtf8()});
    // A GET to the redirect target would get code -1, which counts as a refusal, so following the
    // redirect would wrongly take the refused branch.
    sandbox().addRoute("GET", QStringLiteral("/do.php"), [](const sandbox::RecordedRequest&) {
        return sandbox::Reply::json(reply(-1));
    });
    struct Case {
        const char* name;
        sandbox::Reply answer;
        bool refused;
    };
    // Only replies that parse with code -1 or 0 count as refusals. A bad status, an unparsable
    // body, missing data, a null code or a redirect all keep the log-in.
    const std::vector<Case> cases = {
        {"code -1", sandbox::Reply::json(reply(-1)), true},
        {"code 0", sandbox::Reply::json(reply(0)), true},
        {"status 500", sandbox::Reply::text(500, QStringLiteral("down")), false},
        {"a garbled body", garbled, false},
        {"code 1 without data", sandbox::Reply::json({{"code", 1}, {"txt", ""}}), false},
        {"a code of null", sandbox::Reply::json({{"code", QJsonValue::Null}}), false},
        {"a redirect to the same address", redirected, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sandbox and the store persist across cases, so each case first resets the log and
        // the stored member.
        sandbox().clearRequests();
        // The first run is marked done, so uploadDevice does not join the start-up actions.
        store().setObject(QStringLiteral("APPFIRSTRun"), keys::APPFIRSTRun);
        Config::setToken(QStringLiteral("old-token"));
        store().setObject(QStringLiteral("10001"), keys::HostId);
        store().setObject(QStringLiteral("小明"), keys::nickName);
        sandbox().script(QStringLiteral("tokenLogin"), c.answer);
        support::AnsweredActions answered;
        launch();
        ASSERT_TRUE(waitForRequest(QStringLiteral("tokenLogin")));
        if (c.refused) {
            // A refusal removes the token, HostId and nickname.
            ASSERT_TRUE(support::waitUntil([] { return !Config::token().has_value(); }));
            EXPECT_FALSE(store().stringForKey(keys::HostId));
            EXPECT_FALSE(store().stringForKey(keys::nickName));
        } else {
            // The answer comes and goes: the token is never removed.
            ASSERT_TRUE(answered.waitFor(QStringLiteral("tokenLogin")));
            EXPECT_EQ(Config::token(), QStringLiteral("old-token"));
            EXPECT_EQ(store().stringForKey(keys::HostId), QStringLiteral("10001"));
            EXPECT_EQ(store().stringForKey(keys::nickName), QStringLiteral("小明"));
        }
        EXPECT_EQ(store().stringForKey(keys::APPFIRSTRun), QStringLiteral("APPFIRSTRun"));
        // The shell's home page asks for its own summary; of the start-up, only the renewal.
        QStringList startUp = actions();
        startUp.removeAll(QStringLiteral("myHome"));
        startUp.removeAll(QStringLiteral("home"));
        EXPECT_EQ(startUp, QStringList{QStringLiteral("tokenLogin")});
        // This case's delegate is dropped before the next launch.
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, PushClientLogInReportsItsRegistrationId) {
    // The first run is marked done, so only push-related requests are checked.
    store().setObject(QStringLiteral("APPFIRSTRun"), keys::APPFIRSTRun);
    scriptJson(QStringLiteral("uploadDeviceToken"), reply(0));
    launch();
    // Launch registers with the push client exactly once.
    const auto registrations = push->calls(QStringLiteral("registerForRemoteNotifications"));
    ASSERT_EQ(registrations.size(), 1);
    EXPECT_EQ(registrations.at(0).arguments, QStringList{QStringLiteral("7")});
    // The device token is not sent before the push client logs in.
    EXPECT_TRUE(sandbox().requestsFor(QStringLiteral("uploadDeviceToken")).isEmpty());

    // A simulated push log-in; its registration id is then sent as deviceToken together with the
    // duid.
    push->logIn(QStringLiteral("reg-123"));
    const auto request = waitForRequest(QStringLiteral("uploadDeviceToken"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->parameter(QStringLiteral("deviceToken")), QStringLiteral("reg-123"));
    EXPECT_EQ(request->parameter(QStringLiteral("duid")), MyMD5::duid());
}

TEST_F(AppDelegateTest, RootChoiceComparesVersionsCutBeforeTheirLastDot) {
    struct Case {
        QString stored;
        QString bundle;
        QString cutStored;
        QString cutBundle;
        bool guide;
    };
    // The cut drops everything from the last dot, and a value with no dot stays as it is. The
    // guide is shown when the bundle's cut is greater than the stored cut.
    const std::vector<Case> cases = {
        {QStringLiteral("1.2.0"), QStringLiteral("1.2.5"), QStringLiteral("1.2"),
         QStringLiteral("1.2"), false},
        {QStringLiteral("1.2.5"), QStringLiteral("1.3.0"), QStringLiteral("1.2"),
         QStringLiteral("1.3"), true},
        {QStringLiteral("1.9.0"), QStringLiteral("1.10.0"), QStringLiteral("1.9"),
         QStringLiteral("1.10"), false},
        {QStringLiteral("2"), QStringLiteral("2.1.0"), QStringLiteral("2"), QStringLiteral("2.1"),
         true},
        {QStringLiteral("3"), QStringLiteral("2.1.0"), QStringLiteral("3"), QStringLiteral("2.1"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString() + " -> " + c.bundle.toStdString());
        EXPECT_EQ(AppDelegate::versionCut(c.stored), c.cutStored);
        EXPECT_EQ(AppDelegate::versionCut(c.bundle), c.cutBundle);
        // Comparison is by characters, not by number: "1.10" against "1.9" differs at '1' versus
        // '9', so it is not greater and no guide is shown. "2.1" against "3" is not greater
        // either.
        EXPECT_EQ(AppDelegate::versionCut(c.bundle) > AppDelegate::versionCut(c.stored), c.guide);
    }

    // With this bundle (2.1.0): a stored 2.1.3 keeps the shell and the stored value.
    store().setObject(QStringLiteral("APPFIRSTRun"), keys::APPFIRSTRun);
    // The cut of 2.1.3 is 2.1, equal to the bundle's cut, which is not greater. So the shell is
    // the root and the stored value is not overwritten with the bundle's.
    store().setObject(QStringLiteral("2.1.3"), keys::CFBundleVersion);
    launch();
    EXPECT_TRUE(rootIs(AppScreens::makeTabShell()));
    EXPECT_EQ(store().stringForKey(keys::CFBundleVersion), QStringLiteral("2.1.3"));
}

TEST_F(AppDelegateTest, ThePresentedLogInBarIsRedWithAWhiteTitleLikeEveryBar) {
    // The minimal successful home reply lets the shell's home page load behind the presented
    // log-in.
    scriptJson(
        QStringLiteral("home"),
        {{"code", 1}, {"data", QJsonObject{{"users_num", 1}, {"exchange_list", QJsonArray{}}}}});
    store().setObject(QStringLiteral("APPFIRSTRun"), keys::APPFIRSTRun);
    // With a matching version and the first run done, the root is the shell, not the guide.
    store().setObject(ns::Bundle::bundleVersion(), keys::CFBundleVersion);
    // With this setting, launch ends with a navigation controller presented over the root, which
    // is what the wait below looks for.
    Config::setAfterNewFeatureShow(QStringLiteral("AfterNFShowLogin"));
    launch();
    const auto presented = [this] {
        auto root = delegate->window()->rootViewController();
        auto* shown = root ? root->presentedViewController().get() : nullptr;
        return dynamic_cast<ui::NavigationController*>(shown);
    };
    // Presentation and the bar's title arrive asynchronously, hence the waits.
    ASSERT_TRUE(support::waitUntil([&] { return presented() != nullptr; }));
    ui::NavigationBar* bar = presented()->navigationBar();
    ASSERT_TRUE(
        support::waitUntil([&] { return bar->titleLabel()->text() == QStringLiteral("登录"); }));

    // One pixel of the rendered bar is compared with the app's red.
    const QImage image = bar->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(4, 40)), AppColors::red.toQColor());
    EXPECT_EQ(bar->titleLabel()->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(ui::Application::sharedApplication().statusBarStyle(),
              ui::StatusBarStyle::LightContent);
}

TEST_F(AppDelegateTest, PushWhileInactiveOpensItsDestinationAndIsStored) {
    // The fixed clock gives each stored push a known time string.
    ns::Clock::setFixed(QDateTime(QDate(2026, 3, 3), QTime(9, 5, 7)));
    store().setObject(QStringLiteral("APPFIRSTRun"), keys::APPFIRSTRun);
    store().setObject(QStringLiteral("10001"), keys::HostId);
    launch();
    QStringList opened;
    QObject observer;
    // Each PresentNewView notification's object, the push's activity, is recorded.
    ns::NotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("PresentNewView"),
        [&](const ns::Notification& n) { opened << n.object.toString(); });

    const QJsonObject withAlert{
        {QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QStringLiteral("新问卷")}}},
        {QStringLiteral("activity"), QStringLiteral("1")}};
    const QJsonObject silent{{QStringLiteral("activity"), QStringLiteral("3")}};

    // The two pushes delivered while inactive open their activity. The one delivered after the
    // return to active opens nothing, so opened ends up holding 1 and 3.
    ui::Application::sharedApplication().setApplicationState(ui::ApplicationState::Inactive);
    push->deliver(withAlert);
    push->deliver(silent);
    ui::Application::sharedApplication().setApplicationState(ui::ApplicationState::Active);
    push->deliver(withAlert);

    EXPECT_EQ(opened, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    PMNotiParameters query;
    query.direction = QStringLiteral("first");
    // Both pushes carrying aps.alert are stored, whether or not the app was active, and the silent
    // one is not.
    const auto stored = PMNotificationTool::pmNotificationWithParameters(query);
    ASSERT_EQ(stored.size(), 2); // only the pushes with an alert text
    EXPECT_EQ(stored.at(0).alert, QStringLiteral("新问卷"));
    EXPECT_EQ(stored.at(0).activity, QStringLiteral("1"));
    EXPECT_EQ(stored.at(0).time, QStringLiteral("2026-03-03 09:05:07"));
    // The push has no title key, so the stored title is empty.
    EXPECT_EQ(stored.at(0).title, QString());
}

TEST_F(AppDelegateTest, LaunchingPushIsStoredAndKeptForTheHomePage) {
    store().setObject(QStringLiteral("APPFIRSTRun"), keys::APPFIRSTRun);
    store().setObject(QStringLiteral("10001"), keys::HostId);
    // A push passed in the launch options under RemoteNotificationKey.
    launch({{AppDelegate::RemoteNotificationKey,
             QJsonObject{{QStringLiteral("title"), QStringLiteral("通知")},
                         {QStringLiteral("activity"), QStringLiteral("2")}}}});

    // Its activity is kept in Config for the home page to read.
    EXPECT_EQ(Config::aPNSActivity(), QStringLiteral("2"));
    PMNotiParameters query;
    query.direction = QStringLiteral("first");
    const auto stored = PMNotificationTool::pmNotificationWithParameters(query);
    ASSERT_EQ(stored.size(), 1); // stored even without an alert text
    EXPECT_EQ(stored.at(0).title, QStringLiteral("通知"));
}

TEST(AppDelegatePushRecord, KeepsOnlyWhatThePushCarries) {
    ns::Clock::setFixed(QDateTime(QDate(2016, 3, 3), QTime(9, 5, 7)));
    // The nested aps.alert becomes a top-level alert, activity is kept, and the clock's time is
    // added in year-month-day hours:minutes:seconds form. No other keys appear.
    const QJsonObject record = AppDelegate::pushRecord(
        {{QStringLiteral("aps"), QJsonObject{{QStringLiteral("alert"), QStringLiteral("a")}}},
         {QStringLiteral("activity"), QStringLiteral("1")}});
    EXPECT_EQ(record,
              (QJsonObject{{QStringLiteral("alert"), QStringLiteral("a")},
                           {QStringLiteral("activity"), QStringLiteral("1")},
                           {QStringLiteral("time"), QStringLiteral("2016-03-03 09:05:07")}}));
}
