/*
 * Builds the address of WeChat's user-info query and turns its reply into a record, refusing any
 * reply that is not a usable user record.
 */
#include "account/WechatUserInfor.h"

#include "net/Deployment.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"

void WechatUserInfor::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("openid"), openid);
    fill(dic, QStringLiteral("nickname"), nickname);
    fill(dic, QStringLiteral("province"), province);
    fill(dic, QStringLiteral("city"), city);
    fill(dic, QStringLiteral("country"), country);
    fill(dic, QStringLiteral("headimgurl"), headimgurl);
    fill(dic, QStringLiteral("privilege"), privilege);
    fill(dic, QStringLiteral("unionid"), unionid);
    fill(dic, QStringLiteral("language"), language);
    fill(dic, QStringLiteral("sex"), sex);
}

QUrl WechatUserInfor::userInfoUrl(const QString& accessToken, const QString& openid) {
    QString base = ns::Settings::value(QStringLiteral("wechat_api_base"),
                                       Deployment::serverRoot() + QStringLiteral("wechat/"));
    // A base without a trailing slash gets one, so ".../wechat" and ".../wechat/" both lead to
    // ".../wechat/sns/userinfo".
    if (!base.endsWith(u'/'))
        base += u'/';
    QUrl url(base + QStringLiteral("sns/userinfo"));
    // Every reserved character of the values is escaped ("+" too, which servers read as space).
    const QByteArray query = "access_token=" + QUrl::toPercentEncoding(accessToken) +
                             "&openid=" + QUrl::toPercentEncoding(openid) + "&lang=zh_CN";
    // StrictMode takes the already percent-encoded query as it stands, without encoding it a
    // second time.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

std::optional<WechatUserInfor> WechatUserInfor::fromResponse(const ns::HttpResponse& response) {
    // The transport error, the status and the content type are all checked before the body is
    // parsed at all.
    if (response.error || response.status < 200 || response.status > 299 ||
        response.mimeType != "text/plain")
        return std::nullopt;
    const auto json = ns::Json::parse(response.body);
    if (!json || !json->isObject())
        return std::nullopt;
    const QJsonObject dic = json->toObject();
    if (dic.contains(QStringLiteral("errcode")))
        return std::nullopt;
    WechatUserInfor record;
    record.initWithDic(dic);
    // A JSON object with no "errcode" but with a missing or empty "openid" is still refused.
    if (record.openid.isEmpty())
        return std::nullopt;
    return record;
}
