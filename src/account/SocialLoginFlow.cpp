/*
 * Runs a social-platform log-in for its screen. start asks the social client for the platform's
 * log-in, then platformLoginDidEnd sends WeChat on the log-in screen through WeChat's user-info
 * query. postStartSns then sends "snsCallback", stores the platform's keys and hands the reply to
 * MemberLogIn. platforIndex and iconUrl are set during the log-in and later decide where
 * adoptPlatformPicture takes the avatar from. The owning screen supplies the hooks: the overlay
 * around "snsCallback" and the road that ends the log-in.
 */
#include "account/SocialLoginFlow.h"

#include "account/SignUpSteps.h"
#include "account/SnsPlatformCode.h"
#include "common/screens/BaseViewController.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/SocialClient.h"
#include "platform/services/Tracker.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSocial, "pollmint.account.social")

namespace {

// Shorthand for the app's settings store, where the platform keys are written.
ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

} // namespace

SocialLoginFlow::SocialLoginFlow(BaseViewController* screen, Variant variant, Hooks hooks)
    : screen_(screen), variant_(variant), hooks_(std::move(hooks)), avatarAdoption_(screen) {}

void SocialLoginFlow::start(int platformCode) {
    if (!screen_)
        return;
    // Kept for adoptPlatformPicture, which uses this number to choose where the picture comes
    // from.
    platforIndex = platformCode;
    svc::SocialClient::shared().loginWithPlatform(
        SnsPlatformCode::platformName(platformCode), screen_,
        [this, guard = screen_, platformCode](const svc::PlatformLoginResponse& response) {
            // The callback holds its own guard on the screen: if the screen is gone by the time
            // the platform answers, nothing more happens.
            if (guard)
                platformLoginDidEnd(platformCode, response);
        });
}

void SocialLoginFlow::platformLoginDidEnd(int platformCode,
                                          const svc::PlatformLoginResponse& response) {
    // A cancelled or failed platform log-in ends here, without a message.
    if (!response.succeeded())
        return;
    const svc::PlatformAccount& account = response.account;
    const QString code = QString::number(platformCode);
    // The WeChat icon address is kept in both variants, because the avatar adoption reads it; only
    // the log-in screen then takes the user-info detour.
    if (platformCode == SnsPlatformCode::WeChatNumber) {
        iconUrl = account.iconURL;
        if (variant_ == Variant::LoginScreen) {
            getBasicInforWith(account.accessToken, account.usid, account.userName);
            return;
        }
    }
    // Other platforms, and WeChat on the start page, go straight to "snsCallback" with the
    // account's usid as uid and an empty union id.
    postStartSns(code, account.usid, QString(), account.accessToken, account.userName);
}

void SocialLoginFlow::getBasicInforWith(const QString& accessToken, const QString& openid,
                                        const QString& nickName) {
    ns::HttpRequest request;
    request.method = "GET";
    // The address carries the member's WeChat token: it is never logged.
    request.url = WechatUserInfor::userInfoUrl(accessToken, openid);
    ns::HttpClient::send(
        request,
        [this, accessToken, openid, nickName](const ns::HttpResponse& response) {
            auto record = WechatUserInfor::fromResponse(response);
            // fromResponse turns every failed query into no record, so this path ends quietly with
            // a debug line; no overlay has been shown yet.
            if (!record) {
                qCDebug(lcSocial) << "WeChat user-info query failed; the log-in ends";
                return;
            }
            wechatUseInfor = record;
            postStartSns(SnsPlatformCode::WeChat, openid, record->openid, accessToken, nickName);
        },
        screen_);
}

void SocialLoginFlow::postStartSns(const QString& sns, const QString& uid, const QString& unionID,
                                   const QString& accessToken, const QString& nickName) {
    if (!screen_)
        return;
    RequestParams params = RequestParams::anonymous(QStringLiteral("snsCallback"))
                               .add(QStringLiteral("sns"), sns)
                               .add(QStringLiteral("uid"), uid);
    // Only the log-in screen sends "unionID"; the start page leaves the parameter out entirely.
    if (variant_ == Variant::LoginScreen)
        params.add(QStringLiteral("unionID"), unionID);
    params.add(QStringLiteral("accessToken"), accessToken)
        .add(QStringLiteral("nickname"), nickName)
        .add(QStringLiteral("gender"), QStringLiteral("0"));

    // Strong: the member's keys are stored even after the screen closed (the screen holds
    // this flow).
    auto keep = screen_->sharedAs<BaseViewController>();
    // The overlay goes up just before sending and comes down in the settled hook below.
    hooks_.showOverlay();
    PMHttpTool::send(PMHttpTool::Owner::held(keep), PMHttpTool::Road::OwnClient, params,
                     {.success =
                          [this, keep, sns, uid](const ServerReply& reply) {
                              qCDebug(lcSocial).noquote() << "请求成功~~ snsCallback" << reply.code;
                              // A success without the member's data and token logs nobody in:
                              // nothing is stored.
                              if (!MemberLogIn::logsIn(reply)) {
                                  warn(reply.refusalText(QStringLiteral("第三方登录失败")),
                                       reply.code);
                                  return;
                              }
                              // The platform code and uid are stored only after the reply has
                              // proved a log-in.
                              store().setObject(sns, keys::sns);
                              store().setObject(uid, keys::uid);
                              Config::setLoginBySNSNummber(sns);
                              const QJsonObject data = reply.dataObject();
                              // The screen's road is fetched fresh for each reply and may be
                              // extended below before it is handed on.
                              MemberLogIn::Road road = hooks_.road();
                              // Without an avatar on the server, the platform's picture becomes it
                              // first.
                              const QJsonValue avatar = data.value(QStringLiteral("avatar"));
                              if (!avatar.isString() || avatar.toString().isEmpty()) {
                                  // No earlier avatar is taken for this member's, or deleted.
                                  store().removeObjectForKey(keys::hostAvatar);
                                  // When the server has no avatar, the road's meanwhile step
                                  // becomes the picture adoption, which receives the road's
                                  // continuation as next.
                                  road.meanwhile = [this](std::function<void()> next) {
                                      adoptPlatformPicture(std::move(next));
                                  };
                              }
                              MemberLogIn::complete(keep, data, std::move(road));
                              svc::Tracker::shared().addUser(uid);
                          },
                      .onTransportFailed =
                          [](const ns::HttpError& error) {
                              // A transport failure only logs its description; no warning reaches
                              // the screen from here.
                              qCDebug(lcSocial).noquote()
                                  << "请求失败~~ snsCallback" << error.localizedDescription;
                          },
                      .settled = [this] { hooks_.hideOverlay(); }});
}

void SocialLoginFlow::warn(const QString& text, std::optional<int> code) {
    // If the screen's road has no warn, the warning is dropped.
    if (const auto road = hooks_.road(); road.warn)
        road.warn(text, code);
}

void SocialLoginFlow::adoptPlatformPicture(std::function<void()> next) {
    // The first and last endings both lead to next. A refused "updateAvatar" warns with the
    // server's text and code, and a transport failure warns with its description and no code.
    AvatarAdoption::Ending ending{
        next,
        [this](const ServerReply& reply) {
            warn(reply.refusalText(QStringLiteral("头像设置失败")), reply.code);
        },
        [this](const ns::HttpError& error) { warn(error.localizedDescription, std::nullopt); },
        // No picture to adopt: the member is logged in all the same and goes on.
        next};
    // WeChat's picture comes from the icon address kept at the platform log-in; for any other
    // platform the social client fetches it by platform name.
    if (platforIndex == SnsPlatformCode::WeChatNumber)
        avatarAdoption_.adoptPictureAt(iconUrl, std::move(ending));
    else
        avatarAdoption_.adoptProfilePicture(SnsPlatformCode::platformName(platforIndex),
                                            std::move(ending));
}
