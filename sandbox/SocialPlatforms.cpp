/*
 * Serves two GET routes on the sandbox server: a WeChat-style user-info query and a small PNG
 * picture. The user-info answer is chosen by comparing the query's "access_token" and "openid"
 * with the demo constants. A match gives the demo member's record, and a mismatch gives an error
 * object. The record's "headimgurl" is built from the request's own URL, so the picture link
 * points back at the picture route. The PNG is kept as base64 text and decoded when it is served.
 */
#include "sandbox/SocialPlatforms.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace sandbox {

namespace {

// 64 x 64 pixels, drawn for the sandbox: a blue head and shoulders on a warm background.
const char kDemoPicture[] =
    "iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAIAAAAlC+aJAAAACXBIWXMAAA7EAAAOxAGVKw4bAAADqElEQVRoge2Zz0"
    "8TURDH37ZLt90WKe3SCvKrpoSDP2IFRYNN/wgNXvVGIEH/DD1iQsKNs0T/Aj1AKlEUrFExIaD8FChsS5F2Yct2nwcv"
    "RIHOeztYmvR7befNfPa92TczK9Bvo6ScZSt1AFZVASi1KgClVgWg1KoAlFoVgFJLRF+RUuHruvR2wT2nSumcnRDicx"
    "faFP12KHe5XhcEiutOwC3mFtNVI5O++S3pyF/b6vQHXelW3wGiR0yAD8uuoXjdQeGk/1TZSX9060bzHpZTtBxIrLoG"
    "x4tETwg5KJDBcSWx6sLyiwOQ0sThCT+FHW9KheEJf0rDST8cgBefarI6w1JZ3fYyUYPiGgFgKyu++eFmtYovuLeyCJ"
    "uAADC1LJsms5VpkukVhExAAPiy5uQz/PzzbACs/eI8Ceu7Z+MI7ezZeQ0RvJd9LYQAUOMqdnsda8ie+/8IAaDhnMFn"
    "WF/NaXhYCABXGvb5DK9eQKiIEAA6mzUb+zI2G+ls1qx7RwCo8xh3LuZYraKhnOLmTJ7DwnkL3bu245EYMtIjmXcjOy"
    "iucQD8stHbnQJ2W4JAe7tTfhkhgwniPRBp3HsUU6uK3WlVdvI4loo0ojU0yC3l0rZj5F3t3PEt5cNb2y21eUSPyADk"
    "UFM/rzr+dC1+2Qgr+fJo6v+/KrVQqVX2AJZaCkrJQlqaXnbNbkppzZ7Zs+lG8SciiabXZfrkQntA72jSQv68IPDHwJ"
    "nElJLJJXk04U1a7qqC1UZPJNPVovFh8AAkd8WhuPJddfA4PEZhJd8XVYPsBTYzwMyGc3BMyeXxk8cjmQMx9dJ5tuKc"
    "LY6ZDeeT14HTiJ4QktVtT18FZjbYZhwMoSR3xcExhWMEBFeBkmfjyiZLXkEBKCVD8VM5OX8pq9uG4gpwzErgAJNLMm"
    "7WnqB51fF+WQb+GQRAKRlNeC2ExKznH73ATQABLKQc1t/3TEruiotp0IaDAKZXoBuKqCmYUxDA7ObRDcqpajYJcgoC"
    "SGuc008r2oaNXEEAGYwpLKsysKcGigxSY6Jr3wAVd2XfD4AAJPE064dj5BRBFwEIwIsxB2eVVwYNHkEAPthauKqFfX"
    "YAAbQHdGvB8Kg9CHIKAuhoQpiDs6oT5hQEEPLnOZo9KwpWG60+0AQSBCAIpCeSsRYSm+5fzwB7fOg90NWihRXMoewJ"
    "Civ5m+CPN1AAQSB9UZXpKwafPJLZH1XhIxaGmzhYbQzEVLuFIVRR2QUyEFMDLPn2G0ByQCJ7fxOeAAAAAElFTkSuQm"
    "CC";

// Compact JSON labelled "text/plain", used for the error and the record alike; the status is left
// as Reply sets it.
Reply plainJson(const QJsonObject& object) {
    Reply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.contentType = "text/plain";
    return reply;
}

} // namespace

void SocialPlatforms::installOn(SandboxServer& server) {
    server.addRoute("GET", QStringLiteral("/wechat/sns/userinfo"), &answerWechatUserInfo);
    // The picture ignores the request entirely: every GET gets the same bytes.
    server.addRoute("GET", QStringLiteral("/social/avatar.png"), [](const RecordedRequest&) {
        Reply reply;
        reply.body = demoPicture();
        reply.contentType = "image/png";
        return reply;
    });
}

Reply SocialPlatforms::answerWechatUserInfo(const RecordedRequest& request) {
    // A missing parameter reads as an empty string, which cannot equal either non-empty demo
    // constant, so it gets the error object.
    const QUrlQuery query(request.url);
    if (query.queryItemValue(QStringLiteral("access_token")) != DemoWechatToken ||
        query.queryItemValue(QStringLiteral("openid")) != DemoWechatOpenId)
        return plainJson({{"errcode", 40003}, {"errmsg", "invalid openid"}});
    // The copy keeps whatever scheme, host and port the request URL carries. For example,
    // ".../wechat/sns/userinfo?access_token=T&openid=O" becomes ".../social/avatar.png".
    QUrl picture = request.url;
    picture.setPath(QStringLiteral("/social/avatar.png"));
    // Dropping the query keeps the token and openid out of the picture link.
    picture.setQuery(QString());
    return plainJson({{"openid", DemoWechatOpenId},
                      {"nickname", QStringLiteral("演示用户")},
                      {"sex", 1},
                      {"language", "zh_CN"},
                      {"city", "Hangzhou"},
                      {"province", "Zhejiang"},
                      {"country", "CN"},
                      {"headimgurl", picture.toString()},
                      {"privilege", QJsonArray()},
                      {"unionid", "demo-wxsession-union"}});
}

// Decoded anew on each call; nothing is cached.
QByteArray SocialPlatforms::demoPicture() {
    return QByteArray::fromBase64(kDemoPicture);
}

} // namespace sandbox
