/*
 * Gives SocialClient its process-wide instance through a ServiceSlot whose default is
 * ScriptedSocialClient, and turns the App and SharePlatform enums into names.
 */
#include "platform/services/SocialClient.h"

#include "platform/services/ScriptedSocialClient.h"
#include "platform/services/ServiceSlot.h"

namespace svc {

using SocialSlot = ServiceSlot<SocialClient, ScriptedSocialClient>;

SocialClient& SocialClient::shared() {
    return SocialSlot::shared();
}

void SocialClient::install(std::shared_ptr<SocialClient> client) {
    SocialSlot::install(std::move(client));
}

// Each App value has its own name; a value outside the enum falls past the switch and yields an
// empty string.
QString SocialClient::nameOf(App app) {
    switch (app) {
    case App::QQ:
        return QStringLiteral("QQ");
    case App::WeChat:
        return QStringLiteral("WeChat");
    case App::Weibo:
        return QStringLiteral("Weibo");
    }
    return {};
}

// ---- Sharing ----

QString SocialClient::nameOf(SharePlatform platform) {
    // Share targets are named apart from App: WeChat splits into WechatSession and WechatTimeline,
    // and Qzone has no App counterpart.
    switch (platform) {
    case SharePlatform::WechatSession:
        return QStringLiteral("WechatSession");
    case SharePlatform::WechatTimeline:
        return QStringLiteral("WechatTimeline");
    case SharePlatform::QQ:
        return QStringLiteral("QQ");
    case SharePlatform::Weibo:
        return QStringLiteral("Weibo");
    case SharePlatform::Qzone:
        return QStringLiteral("Qzone");
    }
    return {};
}

} // namespace svc
