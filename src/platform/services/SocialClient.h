#pragma once

#include <QString>
#include <QUrl>
#include <memory>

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

// The social log-in and sharing client for QQ, WeChat and Weibo. Log-in and sharing arrive with
// the screens that use them. Main thread only.
class SocialClient {
public:
    enum class App { QQ, WeChat, Weibo };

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

    static QString nameOf(App app);
};

} // namespace svc
