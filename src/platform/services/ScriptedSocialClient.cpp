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

// ---- Sharing ----

void ScriptedSocialClient::presentSharePanel(const SharePanel& panel, ShareCompletion completion) {
    QStringList targets;
    for (const auto platform : panel.platforms)
        targets << nameOf(platform);
    record(QStringLiteral("presentSharePanel"),
           {configuration_.appKey, panel.shareText, targets.join(QLatin1Char(','))});
    sharePanels_.append(panel);
    shareCompletion_ = std::move(completion);
    panelOpen_ = true;
}

bool ScriptedSocialClient::choose(SharePlatform platform, bool succeeded) {
    if (!panelOpen_ || !sharePanels_.constLast().platforms.contains(platform))
        return false;
    for (const auto& content : sharePanels_.constLast().contents) {
        if (content.platform != platform)
            continue;
        record(QStringLiteral("share"),
               {nameOf(platform), content.url, content.title, content.text,
                content.image.isNull() ? QString() : QStringLiteral("image")});
        break;
    }
    panelOpen_ = false;
    auto completion = std::move(shareCompletion_);
    shareCompletion_ = nullptr;
    if (completion)
        completion(platform, succeeded);
    return true;
}

} // namespace svc
