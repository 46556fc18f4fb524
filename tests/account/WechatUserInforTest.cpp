/*
 * Tests how the user-info query address is built and how a reply becomes an optional record. The
 * first test sets environment variables, checks that the address follows whichever one is set and
 * that the token and openid are percent-escaped, then unsets both. The second feeds one reply with
 * mixed value types and checks each field. The third runs a table of replies that must each give
 * no record.
 */
#include "account/WechatUserInfor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Status 200 and the text/plain type are the defaults the accepted reply uses, so each failing row
// below changes only the part it names.
ns::HttpResponse response(const QByteArray& body, int status = 200,
                          const QByteArray& mimeType = "text/plain") {
    ns::HttpResponse r;
    r.status = status;
    r.mimeType = mimeType;
    r.body = body;
    return r;
}

} // namespace

TEST(WechatUserInfor, QueryAddressFollowsTheSettingAndEscapesTheValues) {
    qputenv("POLLMINT_SERVER_ROOT", "http://127.0.0.1:9/");
    // Only the server root is set, so the address is that root plus the wechat path. The token's
    // plus, slash, equals and ampersand and the openid's space are percent-encoded, so none of
    // them can split or join query items.
    EXPECT_EQ(WechatUserInfor::userInfoUrl(QStringLiteral("a+b/c=&d"), QStringLiteral("o 1"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("http://127.0.0.1:9/wechat/sns/userinfo"
                             "?access_token=a%2Bb%2Fc%3D%26d&openid=o%201&lang=zh_CN"));

    // Once the API base is set it wins over the server root, and the path loses its wechat prefix.
    qputenv("POLLMINT_WECHAT_API_BASE", "https://api.wechat.example");
    EXPECT_EQ(WechatUserInfor::userInfoUrl(QStringLiteral("t"), QStringLiteral("o"))
                  .toString(QUrl::FullyEncoded),
              QStringLiteral("https://api.wechat.example/sns/userinfo"
                             "?access_token=t&openid=o&lang=zh_CN"));
    // Both are removed so no later test in the process sees them.
    qunsetenv("POLLMINT_WECHAT_API_BASE");
    qunsetenv("POLLMINT_SERVER_ROOT");
}

TEST(WechatUserInfor, ReplyFillsTheRecordTolerantly) {
    // The reply has sex as a string, province as null and an unknown extra object, so the parse
    // must coerce, default or ignore them.
    const auto record = WechatUserInfor::fromResponse(response(
        R"({"openid":"o-1","nickname":"小明","sex":"1","province":null,"city":"Hangzhou",)"
        R"("privilege":["chinaunicom"],"unionid":"u-1","language":"zh_CN","extra":{"a":1}})"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->openid, QStringLiteral("o-1"));
    EXPECT_EQ(record->nickname, QStringLiteral("小明"));
    // The string "1" is read as the integer 1.
    EXPECT_EQ(record->sex, 1);
    // A null province gives an empty string.
    EXPECT_EQ(record->province, QString());
    EXPECT_EQ(record->city, QStringLiteral("Hangzhou"));
    EXPECT_EQ(record->privilege, QJsonArray{QStringLiteral("chinaunicom")});
    EXPECT_EQ(record->unionid, QStringLiteral("u-1"));
}

TEST(WechatUserInfor, FailedQueriesGiveNoRecord) {
    struct Case {
        const char* what;
        ns::HttpResponse response;
    };
    // The reply carries only an error and no body.
    ns::HttpResponse transport;
    transport.error = ns::HttpClient::errorWithCode(ns::HttpClient::TimedOut);
    const Case cases[] = {
        {"transport failure", transport},
        {"WeChat's error", response(R"({"errcode":40001,"errmsg":"invalid credential"})")},
        {"error beside an openid", response(R"({"errcode":0,"openid":"o-1"})")},
        {"no openid", response(R"({"nickname":"小明"})")},
        {"empty openid", response(R"({"openid":""})")},
        {"status 500", response(R"({"openid":"o-1"})", 500)},
        {"content type", response(R"({"openid":"o-1"})", 200, "application/json")},
        {"not an object", response(R"(["o-1"])")},
        {"not JSON", response("<html></html>")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WechatUserInfor::fromResponse(c.response)) << c.what;
}
