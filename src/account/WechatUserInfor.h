#pragma once

#include "common/records/BaseModel.h"
#include "platform/foundation/HttpClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <optional>

// WeChat's user-info record of a member who logged in through WeChat, filled tolerantly from
// the reply of WeChat's "sns/userinfo" query; keys without a field are ignored.
class WechatUserInfor : public BaseModel {
public:
    void initWithDic(const QJsonObject& dic);

    QString openid;
    QString nickname;
    QString province;
    QString city;
    QString country;
    QString headimgurl;
    QJsonArray privilege;
    QString unionid;
    QString language;
    int sex = 0;

    // The query's address: the setting "wechat_api_base" (WeChat's API host in a real
    // deployment; by default the sandbox's "<server root>wechat/") + "sns/userinfo" with
    // "access_token", "openid" and "lang" "zh_CN". It carries the member's token: never log it.
    static QUrl userInfoUrl(const QString& accessToken, const QString& openid);
    // The record of a reply, or nothing when the query failed: a transport failure, a status
    // other than 2xx, a content type other than "text/plain", a body that is not a JSON object,
    // a WeChat error ("errcode") or a reply without "openid".
    static std::optional<WechatUserInfor> fromResponse(const ns::HttpResponse& response);
};
