/*
 * Tests the scripted services behind the process-wide accessors: install puts an object in place
 * of the shared one, and install(nullptr) brings back a fresh default, which a reset hook does
 * before each test. Each service records its calls as ServiceCall entries of a name and string
 * arguments. A default service keeps only a bounded journal of them. The push client's tests
 * follow a payload along three paths: deliver, a local channel written by sandbox::PushSender, and
 * an HTTP route on the sandbox fixture that forwards into that channel.
 */
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/ScriptedAnalytics.h"
#include "platform/services/ScriptedPushClient.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/services/ScriptedTracker.h"
#include "sandbox/PushSender.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QJsonDocument>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

namespace {

using svc::ServiceCall;

// Every test of this binary starts with fresh default services.
const bool kServicesReset = (support::addResetHook([] {
                                 // Installing nullptr makes each accessor fall back to a new
                                 // default service, as the first test checks for the tracker.
                                 svc::PushClient::install(nullptr);
                                 svc::SocialClient::install(nullptr);
                                 svc::Analytics::install(nullptr);
                                 svc::Tracker::install(nullptr);
                             }),
                             true);

// A push payload shared by several tests, always compared whole for equality.
const QJsonObject kPush = {
    {"aps", QJsonObject{{"alert", "新问卷上线"}}}, {"title", "通知"}, {"activity", "1"}};

// The UUID in Id128 form is 32 hex digits with no braces or hyphens. Each call gives a new channel
// name, so a listener from another run is not met by accident.
QString uniqueChannel() {
    return QStringLiteral("pollmint-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

// shared() returns the installed tracker while there is one. After install(nullptr) it returns a
// different object whose journal is empty, so earlier calls do not carry over.
TEST(ScriptedServices, AccessorsAnswerTheInstalledServiceOrAFreshDefault) {
    auto tracker = std::make_shared<svc::ScriptedTracker>();
    svc::Tracker::install(tracker);
    svc::Tracker::shared().addUser(QStringLiteral("123"));
    EXPECT_EQ(tracker->calls(), (QList<ServiceCall>{{"addUser", {"123"}}}));

    svc::Tracker::install(nullptr);
    EXPECT_NE(&svc::Tracker::shared(), tracker.get());
    // The dynamic_cast to a reference throws std::bad_cast if the default is not a
    // ScriptedTracker, which fails the test.
    EXPECT_TRUE(dynamic_cast<svc::ScriptedTracker&>(svc::Tracker::shared()).calls().isEmpty());
}

// Arguments are recorded as strings: false becomes "0", the int 1 becomes "1" and a null QString
// becomes "".
TEST(ScriptedServices, RecordEveryCallInOrder) {
    svc::ScriptedAnalytics analytics;
    analytics.setLogEnabled(false);
    analytics.setAppVersion(QStringLiteral("2.1"));
    analytics.start(QStringLiteral("appkey"), 1, QString());
    analytics.updateOnlineConfig();
    analytics.beginPage(QStringLiteral("ShouYe"));
    analytics.beginPage(QStringLiteral("Notification"));
    analytics.endPage(QStringLiteral("ShouYe"));
    EXPECT_EQ(analytics.calls(), (QList<ServiceCall>{{"setLogEnabled", {"0"}},
                                                     {"setAppVersion", {"2.1"}},
                                                     {"start", {"appkey", "1", ""}},
                                                     {"updateOnlineConfig", {}},
                                                     {"beginPage", {"ShouYe"}},
                                                     {"beginPage", {"Notification"}},
                                                     {"endPage", {"ShouYe"}}}));
    // openPages lists the pages begun but not yet ended. "ShouYe" was begun and ended, which
    // leaves only "Notification".
    EXPECT_EQ(analytics.openPages(), QStringList{"Notification"});

    svc::ScriptedTracker tracker;
    tracker.applicationDidBecomeActive();
    tracker.applicationWillResignActive();
    tracker.addUser(QStringLiteral("o1"));
    EXPECT_EQ(tracker.callNames(), (QStringList{"applicationDidBecomeActive",
                                                "applicationWillResignActive", "addUser"}));

    svc::ScriptedPushClient push;
    // The OR of the three flags is recorded as its integer value, 7.
    push.registerForRemoteNotifications(svc::PushClient::Badge | svc::PushClient::Sound |
                                        svc::PushClient::Alert);
    // Empty launch options are recorded as compact JSON, "{}".
    push.setupWithLaunchOptions({});
    // The device token is recorded in hex, so the bytes 0x0a 0x0b appear as "0a0b".
    push.registerDeviceToken(QByteArray::fromHex("0a0b"));
    push.setBadge(3);
    push.resetBadge();
    EXPECT_EQ(push.calls(), (QList<ServiceCall>{{"registerForRemoteNotifications", {"7"}},
                                                {"setupWithLaunchOptions", {"{}"}},
                                                {"registerDeviceToken", {"0a0b"}},
                                                {"setBadge", {"3"}},
                                                {"resetBadge", {}}}));
    // resetBadge takes the badge from 3 back to 0.
    EXPECT_EQ(push.badge(), 0);
}

// The services the program makes for itself run as long as it does: each keeps its latest calls
// only, however many it was asked to make.
TEST(ScriptedServices, TheDefaultServicesKeepOnlyTheirLatestCalls) {
    // Each entry names a service, makes its recorded call(s) for one argument and reads back the
    // default service's journal. For analytics that means two calls per argument.
    struct Service {
        const char* name;
        std::function<void(const QString&)> call;
        std::function<QList<ServiceCall>()> calls;
        ServiceCall as; // the call of the argument "x"
    };
    const std::vector<Service> services = {
        {"push",
         [](const QString& n) {
             // The payload is recorded as compact JSON, which is the form `as` expects.
             svc::PushClient::shared().handleRemoteNotification({{"title", n}});
         },
         [] { return dynamic_cast<svc::ScriptedPushClient&>(svc::PushClient::shared()).calls(); },
         {"handleRemoteNotification", {R"({"title":"x"})"}}},
        {"analytics",
         [](const QString& n) {
             svc::Analytics::shared().beginPage(n);
             svc::Analytics::shared().endPage(n);
         },
         [] { return dynamic_cast<svc::ScriptedAnalytics&>(svc::Analytics::shared()).calls(); },
         {"endPage", {"x"}}},
        {"tracker",
         [](const QString& n) { svc::Tracker::shared().addUser(n); },
         [] { return dynamic_cast<svc::ScriptedTracker&>(svc::Tracker::shared()).calls(); },
         {"addUser", {"x"}}},
    };
    // Three times the limit overflows the journal. If JournalLimit were 50, then 150 numbered
    // calls plus the final "x" would go in and only the last 50 would stay.
    constexpr qsizetype kCalls = 3 * svc::CallRecorder::JournalLimit;
    for (const Service& service : services) {
        SCOPED_TRACE(service.name);
        for (qsizetype i = 0; i < kCalls; ++i)
            service.call(QString::number(i));
        // The call for "x" must be the journal's newest entry. For analytics that entry is
        // endPage, since beginPage comes before it.
        service.call(QStringLiteral("x"));
        const QList<ServiceCall> kept = service.calls();
        EXPECT_EQ(kept.size(), svc::CallRecorder::JournalLimit);
        // This guard keeps constLast from being called on an empty list.
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_EQ(kept.constLast(), service.as);
    }
}

// With nothing scripted, every app reports not installed and handleOpenURL returns false.
// setInstalled works per app, and setTakesUrls makes handleOpenURL accept. Both handleOpenURL
// calls are recorded, whether accepted or not.
TEST(ScriptedServices, SocialAppsAreAbsentAndUrlsUntakenUnlessScripted) {
    svc::ScriptedSocialClient social;
    svc::SocialConfiguration configuration;
    configuration.appKey = QStringLiteral("k");
    configuration.weiboRedirectUrl = QStringLiteral("http://127.0.0.1/sina2/callback");
    social.configure(configuration);
    using App = svc::SocialClient::App;

    for (App app : {App::QQ, App::WeChat, App::Weibo})
        EXPECT_FALSE(social.isInstalled(app));
    EXPECT_FALSE(social.handleOpenURL(QUrl(QStringLiteral("wx0123://oauth?code=1"))));
    social.setInstalled(App::WeChat, true);
    social.setTakesUrls(true);

    EXPECT_TRUE(social.isInstalled(App::WeChat));
    EXPECT_FALSE(social.isInstalled(App::QQ));
    EXPECT_TRUE(social.handleOpenURL(QUrl(QStringLiteral("wx0123://oauth?code=2"))));
    // configuration() gives back what configure stored.
    EXPECT_EQ(social.configuration().weiboRedirectUrl, configuration.weiboRedirectUrl);
    EXPECT_EQ(social.calls(QStringLiteral("handleOpenURL")).size(), 2);
    // The app is recorded by its enumerator name, so the last isInstalled check records "QQ".
    EXPECT_EQ(social.calls(QStringLiteral("isInstalled")).constLast().arguments, QStringList{"QQ"});
}

// A push delivered before any receiver is set becomes launchNotification and is not given to the
// receiver. Later pushes go to the receiver only. The observer reads registrationID inside its
// handler, so logIn must set the ID before it posts NetworkDidLoginNotification.
TEST(ScriptedServices, PushBeforeAReceiverIsTheLaunchingPushLaterOnesReachTheReceiver) {
    svc::ScriptedPushClient push;
    QObject context;
    QString loggedInWith;
    ns::NotificationCenter::defaultCenter().addObserver(
        &context, svc::PushClient::NetworkDidLoginNotification,
        [&](const ns::Notification&) { loggedInWith = push.registrationID(); });
    QList<QJsonObject> received;

    push.deliver(kPush);
    push.setReceiver([&](const QJsonObject& payload) { received.append(payload); });
    push.deliver({{"activity", "3"}});
    push.logIn(QStringLiteral("reg-1"));

    EXPECT_EQ(push.launchNotification(), kPush);
    EXPECT_EQ(received, (QList<QJsonObject>{{{"activity", "3"}}}));
    EXPECT_EQ(loggedInWith, u"reg-1");
}

TEST(ScriptedServices, LocalChannelCarriesLogInAndPushesFromAnotherProcess) {
    svc::ScriptedPushClient push;
    const QString channel = uniqueChannel();
    // listen must succeed before anything is sent, or the sender's calls below have nowhere to go.
    ASSERT_TRUE(push.listen(channel));
    QList<QJsonObject> received;
    push.setReceiver([&](const QJsonObject& payload) { received.append(payload); });

    const sandbox::PushSender sender(channel);
    // logIn and push return true here because a listener is on the channel. Their effects arrive
    // later, so the test waits for both.
    EXPECT_TRUE(sender.logIn(QStringLiteral("reg-2")));
    EXPECT_TRUE(sender.push(kPush));

    EXPECT_TRUE(support::waitUntil(
        [&] { return received.size() == 1 && push.registrationID() == u"reg-2"; }));
    EXPECT_EQ(received.value(0), kPush);
    // On a fresh channel with no listener, push returns false.
    EXPECT_FALSE(sandbox::PushSender(uniqueChannel()).push(kPush)); // nobody listens there
}

class SandboxPushRoute : public SandboxFixture {};

TEST_F(SandboxPushRoute, ForwardsChannelMessagesToTheRunningApplication) {
    svc::ScriptedPushClient push;
    const QString channel = uniqueChannel();
    ASSERT_TRUE(push.listen(channel));
    QList<QJsonObject> received;
    push.setReceiver([&](const QJsonObject& payload) { received.append(payload); });
    // installOn adds a route to the sandbox that forwards channel messages to this channel.
    sandbox::PushSender::installOn(sandbox(), channel);
    struct Case {
        const char* name;
        QByteArray body;
        int status;
    };
    // A body with kPush under "push" is taken (200) and forwarded. A body without it is refused
    // (400), and nothing is forwarded.
    const std::vector<Case> cases = {
        {"push", QJsonDocument(QJsonObject{{"push", kPush}}).toJson(), 200},
        {"not a channel message", R"({"aps":{}})", 400},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ns::HttpRequest request;
        request.url = QUrl(sandbox().rootUrl() + QStringLiteral("sandbox/push"));
        request.body = c.body;
        request.headers = {{"Content-Type", "application/json"}};
        std::optional<ns::HttpResponse> response;
        QObject context; // drops a late answer once this case is over
        ns::HttpClient::send(
            request, [&](const ns::HttpResponse& r) { response = r; }, &context);
        ASSERT_TRUE(support::waitUntil([&] { return response.has_value(); }));
        EXPECT_EQ(response->status, c.status);
    }
    // Only kPush arrives: the refused case forwards nothing.
    EXPECT_TRUE(support::waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received, QList<QJsonObject>{kPush});
}
