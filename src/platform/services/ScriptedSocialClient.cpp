#include "platform/services/ScriptedSocialClient.h"

namespace svc {

void ScriptedSocialClient::configure(const SocialConfiguration& c) {
    configuration_ = c;
    record(QStringLiteral("configure"),
           {c.appKey, c.logEnabled ? QStringLiteral("1") : QStringLiteral("0"), c.qqAppId,
            c.qqAppKey, c.qqUrl, c.wechatAppId, c.wechatAppSecret, c.wechatUrl, c.weiboRedirectUrl,
            c.qqWebLoginWhenNotInstalled ? QStringLiteral("1") : QStringLiteral("0")});
}

bool ScriptedSocialClient::isInstalled(App app) const {
    record(QStringLiteral("isInstalled"), {nameOf(app)});
    return installed_.contains(app);
}

bool ScriptedSocialClient::handleOpenURL(const QUrl& url) {
    record(QStringLiteral("handleOpenURL"), {url.toString()});
    return takesUrls_;
}

void ScriptedSocialClient::applicationDidBecomeActive() {
    record(QStringLiteral("applicationDidBecomeActive"));
}

void ScriptedSocialClient::setInstalled(App app, bool installed) {
    if (installed)
        installed_.insert(app);
    else
        installed_.remove(app);
}

} // namespace svc
