#pragma once

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

namespace svc {

// What the social log-in and sharing client is configured with at start-up.
struct SocialConfiguration {
    QString appKey; // the analytics and sharing service's application key
    bool logEnabled = false;
    QString qqAppId;
    QString qqAppKey;
    QString qqUrl; // the web site's download page
    QString wechatAppId;
    QString wechatAppSecret;
    QString wechatUrl;
    QString weiboRedirectUrl;
    bool qqWebLoginWhenNotInstalled = false;
};

// What a platform hands over after a member logged in there.
struct PlatformAccount {
    QString usid;        // the member's user id on the platform (WeChat: the openid)
    QString accessToken; // the platform's token for this application
    QString userName;
    QString iconURL; // the member's picture on the platform
};

// How a platform log-in ended. `account` is filled only on success.
struct PlatformLoginResponse {
    enum class Outcome { Success, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    PlatformAccount account;

    bool succeeded() const { return outcome == Outcome::Success; }
};

// The answer of a profile query: `data` is the platform's profile ("screen_name",
// "profile_image_url", ...), empty when the query failed or the platform gave none.
struct PlatformProfileResponse {
    bool succeeded = false;
    QJsonObject data;
};

// The social log-in and sharing client for QQ, WeChat and Weibo. Sharing arrives with the
// screens that use it. Main thread only.
class SocialClient {
public:
    enum class App { QQ, WeChat, Weibo };

    // The platform names of log-ins and profile queries.
    static inline const QString PlatformQQ = QStringLiteral("qq");
    static inline const QString PlatformWechatSession = QStringLiteral("wxsession");
    static inline const QString PlatformSina = QStringLiteral("sina");

    using LoginCompletion = std::function<void(const PlatformLoginResponse&)>;
    using ProfileCompletion = std::function<void(const PlatformProfileResponse&)>;

    virtual ~SocialClient() = default;

    // The installed client; a ScriptedSocialClient until one is installed.
    static SocialClient& shared();
    // Replaces the process-wide client; nullptr makes a fresh default on next use.
    static void install(std::shared_ptr<SocialClient> client);

    virtual void configure(const SocialConfiguration& configuration) = 0;
    // Whether the app is installed (for WeChat: installed and offering its open interface).
    virtual bool isInstalled(App app) const = 0;
    // A URL the QQ, WeChat or Weibo app opened this application with, after a log-in or a share;
    // answers whether the client took it.
    virtual bool handleOpenURL(const QUrl& url) = 0;
    virtual void applicationDidBecomeActive() = 0;

    // Logs the member in on the named platform; whatever the platform shows is shown over the
    // presenting screen (or the key window). The completion runs exactly once, later, on the
    // main thread, never inside the call.
    virtual void loginWithPlatform(const QString& platformName, ui::ViewController* presenter,
                                   LoginCompletion completion) = 0;
    // The profile of the member logged in on the named platform ("qq" or "sina"). The
    // completion runs exactly once, later, on the main thread.
    virtual void requestUserProfile(const QString& platformName, ProfileCompletion completion) = 0;

    static QString nameOf(App app);

    // ---- Sharing: the share panel ----
    // The targets of the share panel.
    enum class SharePlatform { WechatSession, WechatTimeline, QQ, Weibo, Qzone };
    // What one target posts; empty parts are left out by the target.
    struct ShareContent {
        SharePlatform platform = SharePlatform::WechatSession;
        QString url;
        QString title;
        QString text;
        QImage image;
        bool urlAsResource = false; // Weibo: the link travels as a URL resource (type 1)
    };
    // The panel the member picks a target from, with the client's configured application key.
    struct SharePanel {
        QString shareText; // the panel's default text
        QImage shareImage;
        QList<SharePlatform> platforms; // in the order the panel shows them
        QList<ShareContent> contents;   // one per target
    };
    // The target the member chose and whether the post went out.
    using ShareCompletion = std::function<void(SharePlatform platform, bool succeeded)>;
    // Shows the panel; the completion (which may be empty) runs once the member chose a target.
    virtual void presentSharePanel(const SharePanel& panel, ShareCompletion completion) = 0;
    static QString nameOf(SharePlatform platform);
};

} // namespace svc
