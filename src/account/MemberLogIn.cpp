#include "account/MemberLogIn.h"

#include "common/records/GetSelfBasicInfoModel.h"
#include "common/screens/BaseViewController.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/ServerReply.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMemberLogIn, "pollmint.account.login")

namespace MemberLogIn {

namespace {

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

// The reply's value (a text, or a number as its text) under the key; a value the reply does
// not give, or an empty one, removes the key: nothing of an earlier member stays beside it.
void storeOrRemove(const QString& key, const QJsonValue& value) {
    const QString text = ns::Json::text(value);
    if (text.isEmpty())
        store().removeObjectForKey(key);
    else
        store().setObject(text, key);
}

// The member the log-in reply names, the same keys for every road. "uid" only when the reply
// gives one: a platform log-in keeps the platform's user id there until the summary's.
void storeAccount(const QJsonObject& data, const QString& loginRecord) {
    storeOrRemove(keys::token, data.value(QStringLiteral("token")));
    storeOrRemove(keys::HostId, data.value(QStringLiteral("member_id")));
    if (const QString uid = ns::Json::text(data.value(QStringLiteral("uid"))); !uid.isEmpty())
        store().setObject(uid, keys::uid);
    storeOrRemove(keys::valid_mobile, data.value(QStringLiteral("valid_mobile")));
    storeOrRemove(keys::valid_email, data.value(QStringLiteral("valid_email")));
    storeOrRemove(keys::nickName, data.value(QStringLiteral("nickname")));
    if (const QJsonValue avatar = data.value(QStringLiteral("avatar")); !avatar.isUndefined())
        storeOrRemove(keys::hostAvatar, avatar.isString() ? avatar : QJsonValue());
    storeOrRemove(keys::myIM_id, data.value(QStringLiteral("im_id")));
    Config::setLoginRecord(loginRecord);
    store().setObject(QStringLiteral("Login"), keys::isLogin);
    store().synchronize();
}

void askForSummary(const std::shared_ptr<BaseViewController>& screen,
                   const std::shared_ptr<const Road>& road) {
    // Held: the member's summary is stored even after the road's screen closed.
    PMHttpTool::send(PMHttpTool::Owner::held(screen), PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("myHome")),
                     {.success =
                          [road](const ServerReply& reply) {
                              // The reply holds the member's data: only its code is logged.
                              qCDebug(lcMemberLogIn).noquote() << "请求成功~~ myHome" << reply.code;
                              // A success without its summary changes nothing stored.
                              if (reply.code != 1 || !reply.data.isObject()) {
                                  road->warn(reply.refusalText(QStringLiteral("获取会员信息失败")),
                                             reply.code);
                                  return;
                              }
                              storeSummary(reply.dataObject());
                              if (road->closes == Road::Close::AfterSummary && road->close)
                                  road->close();
                          },
                      .transportFailed = PMHttpTool::TransportFailed::Silent,
                      .onTransportFailed =
                          [road](const ns::HttpError& error) {
                              qCDebug(lcMemberLogIn).noquote()
                                  << "请求失败~~ myHome" << error.localizedDescription;
                              road->warn(error.localizedDescription, std::nullopt);
                          }});
}

} // namespace

bool logsIn(const ServerReply& reply) {
    return reply.code == 1 && reply.data.isObject() &&
           !ns::Json::text(reply.dataObject().value(QStringLiteral("token"))).isEmpty();
}

void complete(const std::shared_ptr<BaseViewController>& screen, const QJsonObject& data,
              Road road) {
    storeAccount(data, road.loginRecord);
    auto kept = std::make_shared<const Road>(std::move(road));
    auto summary = [screen, kept] {
        if (kept->closes == Road::Close::BeforeSummary && kept->close)
            kept->close();
        askForSummary(screen, kept);
    };
    if (kept->meanwhile)
        kept->meanwhile(std::move(summary));
    else
        summary();
}

void storeSummary(const QJsonObject& data) {
    const auto model = GetSelfBasicInfoModel::modelWithDic(data);
    if (model.avatar.isEmpty())
        store().removeObjectForKey(keys::hostAvatar);
    else
        store().setObject(model.avatar, keys::hostAvatar);
    store().setObject(QString::number(model.grade), keys::grade);
    store().setObject(QString::number(model.survey_point), keys::survey_point);
    store().setObject(QString::number(model.survey_num), keys::survey_num);
    store().setObject(QString::number(model.activity_num), keys::activity_num);
    store().setObject(QString::number(model.bbs_num), keys::bbs_num);
    store().setObject(QString::number(model.survey_pc_num), keys::survey_pc_num);
    store().setObject(QString::number(model.news_num), keys::news_num);
    // The member's public id: what invitations and shares name from now on. Without one, the
    // id the log-in stored stays.
    if (!model.uid.isEmpty())
        store().setObject(model.uid, keys::uid);
    // The name as the server has it now (after a sign-up's nickname step too).
    if (!model.nickname.isEmpty())
        store().setObject(model.nickname, keys::nickName);
    store().synchronize();
}

} // namespace MemberLogIn
