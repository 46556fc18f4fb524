/*
 * Starts the app and answers its system events. The launch warms the network, sends "tokenLogin"
 * when a token is stored, builds the window, registers for pushes, and configures the social and
 * analytics services. It then sends the first-run device upload, chooses the guide or the tab
 * shell as root, and records any push that launched the app. Later entry points pass URLs,
 * activity changes, device tokens and pushes on to the platform services, and bring the stored
 * member state in line with the server's "tokenLogin" reply. shared() reaches the delegate.
 */
#include "app/AppDelegate.h"

#include "app/AppScreens.h"
#include "common/records/PMNotificationTool.h"
#include "common/screens/BaseViewController.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/MyMD5.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/io/IoLoader.h"
#include "platform/services/Analytics.h"
#include "platform/services/PushClient.h"
#include "platform/services/SocialClient.h"
#include "platform/services/Tracker.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcApp, "pollmint.app")

namespace {

// A QPointer turns null once the delegate is destroyed, so shared() then answers null rather than
// a dangling pointer.
QPointer<AppDelegate>& current() {
    static QPointer<AppDelegate> delegate;
    return delegate;
}

// Reads a deployment setting by its Latin-1 name, with an empty text as the default.
QString setting(const char* name, const QString& fallback = {}) {
    return ns::Settings::value(QString::fromLatin1(name), fallback);
}

// A text of the reply's data, or nothing when the field is null, missing or of another kind.
std::optional<QString> dataText(const QJsonObject& data, const QString& key) {
    const QJsonValue value = data.value(key);
    // Strings and numbers both count, and a number goes through ns::Json::text; a boolean, array
    // or object gives nothing.
    if (!value.isString() && !value.isDouble())
        return std::nullopt;
    return ns::Json::text(value);
}

} // namespace

AppDelegate::AppDelegate() {
    // The last delegate constructed becomes the shared one.
    current() = this;
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::shared() {
    return current().data();
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const QJsonObject& launchOptions) {
    // The start's requests go out, in their order, once the first screen is shown; the network
    // and cipher libraries they need load meanwhile off the main thread. The loading overlay
    // decodes each animation frame when it first shows it.
    ns::FirstFrame::hold();
    // The start's requests ("tokenLogin" for a member, then the home page's own) find their
    // connections to the server open.
    io::loadInBackground(QUrl(Deployment::serverRoot()), Config::token() ? 2 : 1);
    HUDView::installAsLoadingOverlay();
    AppScreens::registerAll();

    if (Config::token())
        postTokenLogin();

    window_ = std::make_unique<ui::Window>();
    // The window covers the main screen's bounds and stays hidden until makeKeyAndVisible below.
    window_->setFrame(ui::Screen::mainScreen().bounds());
    window_->setBackgroundColor(ui::Color::whiteColor());

    auto& push = svc::PushClient::shared();
    push.registerForRemoteNotifications(svc::PushClient::Badge | svc::PushClient::Sound |
                                        svc::PushClient::Alert);
    push.setupWithLaunchOptions(launchOptions);
    // Pushes that arrive while the app runs reach applicationDidReceiveRemoteNotification through
    // this receiver.
    push.setReceiver(
        [this](const QJsonObject& payload) { applicationDidReceiveRemoteNotification(payload); });
    // Each time the push service reports its network log-in, the registration id is uploaded.
    ns::NotificationCenter::defaultCenter().addObserver(
        this, svc::PushClient::NetworkDidLoginNotification,
        [this](const ns::Notification&) { networkDidLogin(); });

    configureOutsideServices();
    applyAppearance();

    // Any value stored under the first-run key marks the device upload as done; until a success
    // stores it, every launch sends the upload again.
    if (!ns::UserDefaults::standardUserDefaults().stringForKey(keys::APPFIRSTRun))
        postStarToFirstRun();

    window_->makeKeyAndVisible();
    chooseViewController();

    // A push that launched the app comes from the launch options, otherwise from the push client.
    // Its activity replaces any stored one, and a push without an activity clears the earlier
    // value.
    QJsonObject launching = launchOptions.value(RemoteNotificationKey).toObject();
    if (launching.isEmpty())
        launching = push.launchNotification();
    if (!launching.isEmpty()) {
        PMNotificationTool::saveNotificationWithDict(pushRecord(launching));
        const auto activity = dataText(launching, QStringLiteral("activity"));
        if (activity)
            Config::setAPNSActivity(*activity);
        else
            Config::removeAPNSActivity();
    }

    auto& application = ui::Application::sharedApplication();
    connect(&application, &ui::Application::applicationStateChanged, this,
            [this, previous = application.applicationState()](ui::ApplicationState state) mutable {
                if (state == ui::ApplicationState::Active && previous != state)
                    applicationDidBecomeActive();
                else if (previous == ui::ApplicationState::Active && previous != state)
                    applicationWillResignActive();
                previous = state;
            });
    return true;
}

void AppDelegate::configureOutsideServices() {
    auto& social = svc::SocialClient::shared();
    // Whether each client is installed is read once, at launch.
    isQQinstal = social.isInstalled(svc::SocialClient::App::QQ);
    isWxinstal = social.isInstalled(svc::SocialClient::App::WeChat);
    isSinainstal = social.isInstalled(svc::SocialClient::App::Weibo);

    const QString appKey = setting("social_app_key");
    // The QQ and WeChat entries share the web host's download page as their address.
    const QString downloadPage = Deployment::webHost() + QStringLiteral("app/down");
    svc::SocialConfiguration config;
    config.appKey = appKey;
    config.logEnabled = false;
    config.qqAppId = setting("qq_app_id");
    config.qqAppKey = setting("qq_app_key");
    config.qqUrl = downloadPage;
    config.wechatAppId = setting("wechat_app_id");
    config.wechatAppSecret = setting("wechat_app_secret");
    config.wechatUrl = downloadPage;
    config.weiboRedirectUrl =
        setting("weibo_redirect_url", Deployment::webHost() + QStringLiteral("sina2/callback"));
    // QQ log-in falls back to a web log-in when the QQ client is not installed.
    config.qqWebLoginWhenNotInstalled = true;
    social.configure(config);

    auto& analytics = svc::Analytics::shared();
    analytics.setLogEnabled(false);
    analytics.setAppVersion(ns::Bundle::shortVersion());
    // Analytics uses its own key when one is set, and the social key otherwise.
    analytics.start(setting("analytics_app_key", appKey), 1, QString());
    analytics.updateOnlineConfig();
}

void AppDelegate::applyAppearance() {
    auto& bar = ui::NavigationBar::appearance();
    // Every bar is red, so a white title shows on all of them (the presented log-in stack too).
    bar.barTintColor = AppColors::red;
    bar.barStyle = ui::BarStyle::Black;
    // Every stack the app shows has an opaque bar: its screens start below it.
    bar.translucent = false;
    bar.titleTextAttributes.font = ui::Font::boldSystemFontOfSize(17);
    bar.titleTextAttributes.foregroundColor = ui::Color::whiteColor();
    // The light status bar keeps its text readable over the red bars.
    ui::Application::sharedApplication().setStatusBarStyle(ui::StatusBarStyle::LightContent);
}

bool AppDelegate::applicationHandleOpenURL(const QUrl& url) {
    // The social client decides whether an opened URL is its own, and its answer is returned
    // unchanged.
    return svc::SocialClient::shared().handleOpenURL(url);
}

void AppDelegate::applicationWillResignActive() {
    svc::Tracker::shared().applicationWillResignActive();
}

void AppDelegate::applicationDidBecomeActive() {
    svc::SocialClient::shared().applicationDidBecomeActive();
    svc::Tracker::shared().applicationDidBecomeActive();
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    const QByteArray& token) {
    svc::PushClient::shared().registerDeviceToken(token);
}

void AppDelegate::applicationDidReceiveRemoteNotification(const QJsonObject& payload) {
    svc::PushClient::shared().handleRemoteNotification(payload);
    const QJsonObject record = pushRecord(payload);
    // Only a push that arrives while the app is not active asks for a new screen, passing the
    // push's activity text, or an empty text when it has none.
    if (ui::Application::sharedApplication().applicationState() != ui::ApplicationState::Active) {
        ns::NotificationCenter::defaultCenter().postNotificationName(
            QStringLiteral("PresentNewView"),
            dataText(payload, QStringLiteral("activity")).value_or(QString()));
    }
    // The push client always sees the payload first; only a record with an alert is kept in the
    // stored list.
    if (record.contains(QStringLiteral("alert")))
        PMNotificationTool::saveNotificationWithDict(record);
}

void AppDelegate::networkDidLogin() {
    const QString registrationId = svc::PushClient::shared().registrationID();
    // Without a registration id there is nothing to upload, and no request goes out.
    if (registrationId.isEmpty())
        return;
    // With no owner and a silent transport failure, the upload runs in the background and its
    // reply is ignored.
    PMHttpTool::send(nullptr, PMHttpTool::Road::OwnClient,
                     RequestParams::device(QStringLiteral("uploadDeviceToken"))
                         .add(QStringLiteral("deviceToken"), registrationId),
                     {.success = [](const ServerReply&) {},
                      .transportFailed = PMHttpTool::TransportFailed::Silent});
}

void AppDelegate::postTokenLogin() {
    PMHttpTool::send(
        nullptr, PMHttpTool::Road::OwnClient, RequestParams::member(QStringLiteral("tokenLogin")),
        {.success =
             [](const ServerReply& reply) {
                 // The server refused the token: the log-in has ended, and the member with it.
                 if (reply.code != 1) {
                     // Any code other than 1 counts as a refusal and ends the stored log-in.
                     BaseViewController::forgetLogin();
                     return;
                 }
                 // A success that renews nothing (no data, no token) is no answer about the token:
                 // the log-in and everything stored stay, as when the server cannot be reached.
                 const QJsonObject data = reply.dataObject();
                 if (!reply.data.isObject() || !dataText(data, QStringLiteral("token")))
                     return;
                 auto& store = ns::UserDefaults::standardUserDefaults();
                 // Each reply field maps to its stored key. For example, a reply with a "nickname"
                 // but a null "valid_email" stores the nickname and removes the valid_email key.
                 const std::pair<QString, QString> fields[] = {
                     {QStringLiteral("nickname"), keys::nickName},
                     {QStringLiteral("token"), keys::token},
                     {QStringLiteral("member_id"), keys::HostId},
                     {QStringLiteral("valid_mobile"), keys::valid_mobile},
                     {QStringLiteral("valid_email"), keys::valid_email},
                 };
                 // A field the reply lacks (or sends as null) removes its key: the member's state
                 // never keeps a value of an earlier log-in beside this one.
                 for (const auto& [field, key] : fields) {
                     if (const auto value = dataText(data, field))
                         store.setObject(*value, key);
                     else
                         store.removeObjectForKey(key);
                 }
                 // The store is flushed before the token is handed to Config.
                 store.synchronize();
                 // The dereference holds because the check above already returned when the reply
                 // carried no text token.
                 Config::setToken(*dataText(data, QStringLiteral("token")));
             },
         .transportFailed = PMHttpTool::TransportFailed::Silent,
         .onTransportFailed = // An offline start (no connection, an HTTP error, a garbled reply)
                              // keeps the log-in.
         [](const ns::HttpError&) {}});
}

void AppDelegate::postStarToFirstRun() {
    const auto& device = ui::Device::currentDevice();
    // The upload sets its action by hand, with platform "2", an empty mac, and the device's model
    // and system version.
    PMHttpTool::send(nullptr, PMHttpTool::Road::OwnClient,
                     RequestParams()
                         .add(QStringLiteral("action"), QStringLiteral("uploadDevice"))
                         .add(QStringLiteral("platform"), QStringLiteral("2"))
                         .add(QStringLiteral("duid"), MyMD5::duid())
                         .add(QStringLiteral("imei"), MyMD5::getUUID())
                         .add(QStringLiteral("mac"), QString())
                         .add(QStringLiteral("brand"), QStringLiteral("Apple"))
                         .add(QStringLiteral("model"), device.model())
                         .add(QStringLiteral("version"), device.systemVersion()),
                     {.success =
                          [](const ServerReply&) {
                              auto& store = ns::UserDefaults::standardUserDefaults();
                              // The key's own name is stored as its value; at launch only its
                              // presence is read.
                              store.setObject(keys::APPFIRSTRun, keys::APPFIRSTRun);
                              store.synchronize();
                          },
                      .transportFailed = PMHttpTool::TransportFailed::Silent});
}

QString AppDelegate::versionCut(const QString& version) {
    // The text after the last dot is dropped: "2.3.1" gives "2.3", "2.3" gives "2", and a version
    // without a dot stays whole.
    const qsizetype dot = version.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? version : version.left(dot);
}

void AppDelegate::chooseViewController() {
    auto& store = ns::UserDefaults::standardUserDefaults();
    const auto stored = store.stringForKey(keys::CFBundleVersion);
    const QString bundle = ns::Bundle::bundleVersion();
    // The cut versions are compared as text. Stored "1.2.0" against bundle "1.3.0" compares "1.3"
    // with "1.2" and shows the guide, while "1.2.5" against "1.2.0" gives "1.2" on both sides and
    // goes to the tab shell.
    if (!stored || versionCut(bundle) > versionCut(*stored)) {
        // The new version is stored before the guide shows, so the guide appears once for each
        // change of the cut version.
        store.setObject(bundle, keys::CFBundleVersion);
        store.synchronize();
        window_->setRootViewController(AppScreens::makeGuide());
        return;
    }
    // The tab-shell path makes the status bar visible; the guide path leaves it as it is.
    ui::Application::sharedApplication().setStatusBarHidden(false);
    window_->setRootViewController(AppScreens::makeTabShell());
}

QJsonObject AppDelegate::pushRecord(const QJsonObject& payload) {
    QJsonObject record;
    if (payload.contains(QStringLiteral("title")))
        record.insert(QStringLiteral("title"), payload.value(QStringLiteral("title")));
    // The alert is read from the nested "aps" object. A missing or null alert leaves the record
    // without one, which keeps the record out of the stored list.
    const QJsonValue alert =
        payload.value(QStringLiteral("aps")).toObject().value(QStringLiteral("alert"));
    if (!alert.isUndefined() && !alert.isNull())
        record.insert(QStringLiteral("alert"), alert);
    if (payload.contains(QStringLiteral("activity")))
        record.insert(QStringLiteral("activity"), payload.value(QStringLiteral("activity")));
    // Each record is stamped with the current time when it is formed, not with a time from the
    // payload.
    record.insert(QStringLiteral("time"),
                  ns::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return record;
}
