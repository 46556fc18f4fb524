#include "account/SocialLoginFlow.h"

#include "account/SignUpSteps.h"
#include "account/SnsPlatformCode.h"
#include "common/BaseViewController.h"
#include "common/GetSelfBasicInfoModel.h"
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

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

} // namespace

SocialLoginFlow::SocialLoginFlow(BaseViewController* screen, Variant variant, Hooks hooks)
    : screen_(screen), variant_(variant), hooks_(std::move(hooks)), avatarAdoption_(screen) {}

void SocialLoginFlow::start(int platformCode) {
    if (!screen_)
        return;
    platforIndex = platformCode;
    svc::SocialClient::shared().loginWithPlatform(
        SnsPlatformCode::platformName(platformCode), screen_,
        [this, guard = screen_, platformCode](const svc::PlatformLoginResponse& response) {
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
    if (platformCode == SnsPlatformCode::WeChatNumber) {
        iconUrl = account.iconURL;
        if (variant_ == Variant::LoginScreen) {
            getBasicInforWith(account.accessToken, account.usid, account.userName);
            return;
        }
    }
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
    if (variant_ == Variant::LoginScreen)
        params.add(QStringLiteral("unionID"), unionID);
    params.add(QStringLiteral("accessToken"), accessToken)
        .add(QStringLiteral("nickname"), nickName)
        .add(QStringLiteral("gender"), QStringLiteral("0"));

    // Strong: the member's keys are stored even after the screen closed (the screen holds
    // this flow).
    auto keep = screen_->sharedAs<BaseViewController>();
    hooks_.showOverlay();
    PMHttpTool::send(keep, PMHttpTool::Road::OwnClient, params,
                     {.success =
                          [this, keep, sns, uid](const ServerReply& reply) {
                              hooks_.hideOverlay();
                              qCDebug(lcSocial).noquote() << "请求成功~~ snsCallback" << reply.code;
                              // A success without the member's data and token logs nobody in:
                              // nothing is stored.
                              if (!SignUpSteps::logsIn(reply)) {
                                  hooks_.warn(reply.refusalText(QStringLiteral("第三方登录失败")),
                                              reply.code);
                                  return;
                              }
                              const QJsonObject data = reply.dataObject();
                              storeAccount(data, sns, uid);
                              if (store().stringForKey(keys::hostAvatar))
                                  hooks_.myHome();
                              else
                                  adoptPlatformPicture();
                              svc::Tracker::shared().addUser(uid);
                          },
                      .onTransportFailed =
                          [this](const ns::HttpError& error) {
                              hooks_.hideOverlay();
                              qCDebug(lcSocial).noquote()
                                  << "请求失败~~ snsCallback" << error.localizedDescription;
                          }});
}

void SocialLoginFlow::storeAccount(const QJsonObject& data, const QString& sns,
                                   const QString& uid) {
    const bool loginScreen = variant_ == Variant::LoginScreen;
    store().setObject(sns, keys::sns);
    store().setObject(uid, keys::uid);
    SignUpSteps::storeReplyValue(keys::HostId, data.value(QStringLiteral("member_id")));
    if (loginScreen) {
        SignUpSteps::storeReplyValue(keys::valid_mobile,
                                     data.value(QStringLiteral("valid_mobile")));
        SignUpSteps::storeReplyValue(keys::valid_email, data.value(QStringLiteral("valid_email")));
    } else {
        SignUpSteps::storeReplyValue(keys::myIM_id, data.value(QStringLiteral("im_id")));
    }
    SignUpSteps::storeReplyValue(keys::token, data.value(QStringLiteral("token")));
    const QJsonValue avatar = data.value(QStringLiteral("avatar"));
    SignUpSteps::storeReplyValue(keys::hostAvatar,
                                 avatar.isString() ? avatar : QJsonValue(QString()));
    SignUpSteps::storeReplyValue(keys::nickName, data.value(QStringLiteral("nickname")));
    Config::setLoginRecord(QStringLiteral("loginBySNS"));
    Config::setLoginBySNSNummber(sns);
}

void SocialLoginFlow::adoptPlatformPicture() {
    AvatarAdoption::Ending ending{
        [this] { hooks_.myHome(); },
        [this](const ServerReply& reply) {
            hooks_.warn(reply.refusalText(QStringLiteral("头像设置失败")), reply.code);
        },
        [this](const ns::HttpError& error) {
            hooks_.warn(error.localizedDescription, std::nullopt);
        },
        // No picture to adopt: the member is logged in all the same and goes on.
        [this] { hooks_.myHome(); }};
    if (platforIndex == SnsPlatformCode::WeChatNumber)
        avatarAdoption_.adoptPictureAt(iconUrl, std::move(ending));
    else
        avatarAdoption_.adoptProfilePicture(SnsPlatformCode::platformName(platforIndex),
                                            std::move(ending));
}

void SocialLoginFlow::storeSummary(const QJsonObject& data) {
    const auto model = GetSelfBasicInfoModel::modelWithDic(data);
    if (model.avatar.isEmpty())
        store().removeObjectForKey(keys::hostAvatar);
    else
        store().setObject(model.avatar, keys::hostAvatar);
    store().setObject(QString::number(model.grade), keys::grade);
    store().setObject(QString::number(model.survey_point), keys::survey_point);
    store().setObject(QString::number(model.survey_num), keys::survey_num);
    store().setObject(QString::number(model.activity_num), keys::activity_num);
    // The member's public id: what invitations and shares name from now on. Without one, the
    // id this log-in stored stays.
    if (!model.uid.isEmpty())
        store().setObject(model.uid, keys::uid);
    store().synchronize();
}
