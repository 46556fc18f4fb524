/*
 * Drives the sandbox's demo account service over the wire: the fixture installs DemoAccounts on
 * the fixture's sandbox from the data folder, then posts sealed JSON parameters to do.php and
 * reads back the JSON reply. The tests cover binding a mobile through a sent code, platform
 * accounts bound and unbound per token, and the answers for a social log-in, an empty token, a
 * sign-up code and a wrong old password. A change made by one request shows in later requests of
 * the same test, and one test also reads the member record straight from `accounts`.
 */
#include "SealedPost.h"

#include "sandbox/DemoAccounts.h"
#include "support/SandboxFixture.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace {

// The demo member's account as `scripts/run` serves it: the data folder's records under the
// state the sandbox keeps per token.
class DemoAccountsServer : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // The whole data folder is handed over, not one file; the social log-in reply checked in
        // the last test is answered from it.
        accounts = sandbox::DemoAccounts::installOn(sandbox(),
                                                    QStringLiteral(POLLMINT_SANDBOX_DIR "/data"));
    }

    // Posts the parameters sealed and answers the reply's JSON (empty when not JSON), and the
    // HTTP status through `status`.
    QJsonObject post(const QJsonObject& parameters, int* status = nullptr) {
        const QUrl url(sandbox().rootUrl() + QStringLiteral("do.php"));
        const auto answer = sealed::wait(sealed::post(
            manager, url, sealed::seal(QJsonDocument(parameters).toJson(QJsonDocument::Compact))));
        // The status is optional, and it is set even when the body is not JSON, which is how the
        // 501 below is seen.
        if (status)
            *status = answer.status;
        return QJsonDocument::fromJson(answer.body).object();
    }

    std::shared_ptr<sandbox::DemoAccounts> accounts;
    QNetworkAccessManager manager;
};

TEST_F(DemoAccountsServer, BindingShowsOnTheNextBasicInformation) {
    auto basic = post({{"action", "getBasic"}, {"token", "demo-token"}});
    EXPECT_EQ(basic.value("data")["nickname"].toString(), u"演示用户");
    EXPECT_EQ(basic.value("data")["mobile"].toString(), u"13800138000");

    const auto sent = post({{"action", "sendCode"},
                            {"mobile", "13912345678"},
                            {"method", "changeMobile"},
                            {"token", "demo-token"}});
    // The sandbox returns the code in the reply's data so the test can type it back.
    const QString code = sent.value("data")["code"].toString();
    EXPECT_EQ(code.size(), 6);
    // Another number, then another code, is refused; the value and code sent last bind.
    for (const auto& [mobile, typed, expected] : std::vector<std::tuple<QString, QString, int>>{
             {"13700000000", code, 0}, {"13912345678", "000000x", 0}, {"13912345678", code, 1}}) {
        const auto bound = post({{"action", "bindMobile"},
                                 {"mobile", mobile},
                                 {"code", typed},
                                 {"token", "demo-token"}});
        EXPECT_EQ(bound.value("code").toInt(), expected) << mobile.toStdString();
    }
    // After binding, getBasic reports the new number and valid_mobile turns to "Y".
    basic = post({{"action", "getBasic"}, {"token", "demo-token"}});
    EXPECT_EQ(basic.value("data")["mobile"].toString(), u"13912345678");
    EXPECT_EQ(basic.value("data")["valid_mobile"].toString(), u"Y");
    // A code serves one binding.
    EXPECT_EQ(post({{"action", "bindMobile"},
                    {"mobile", "13912345678"},
                    {"code", code},
                    {"token", "demo-token"}})
                  .value("code")
                  .toInt(),
              0);
}

TEST_F(DemoAccountsServer, PlatformAccountsAreKeptPerMember) {
    EXPECT_TRUE(
        post({{"action", "mySNSList"}, {"token", "demo-token"}}).value("data").toArray().isEmpty());
    const QJsonObject bind{
        {"action", "snsCallback"}, {"token", "demo-token"}, {"sns", "4"},
        {"uid", "wx-1"},           {"accessToken", "t"},    {"nickname", "小明"}};
    EXPECT_EQ(post(bind).value("code").toInt(), 1);
    // Binding the same platform uid again answers 2 instead of 1, and the list below still holds
    // one entry.
    EXPECT_EQ(post(bind).value("code").toInt(), 2);
    const auto list =
        post({{"action", "mySNSList"}, {"token", "demo-token"}}).value("data").toArray();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0)["website"].toString(), u"4");
    EXPECT_EQ(list.at(0)["uid"].toString(), u"wx-1");
    // Another token sees an empty list, so the binding belongs to the demo-token member only.
    EXPECT_TRUE(
        post({{"action", "mySNSList"}, {"token", "other"}}).value("data").toArray().isEmpty());

    EXPECT_EQ(
        post({{"action", "snsUnbind"}, {"token", "demo-token"}, {"sns", "4"}, {"uid", "wx-1"}})
            .value("code")
            .toInt(),
        1);
    // The member record, read without going through do.php, has no platform accounts left after
    // the unbind.
    EXPECT_TRUE(accounts->member(QStringLiteral("demo-token")).sns.isEmpty());
}

TEST_F(DemoAccountsServer, LogInsAndMissingTokensKeepTheirOwnAnswers) {
    // A social log-in (no token yet) is answered from the data folder.
    EXPECT_EQ(post({{"action", "snsCallback"}, {"token", ""}, {"sns", "2"}})
                  .value("data")["token"]
                  .toString(),
              u"demo-token");
    // getBasic with an empty token answers code -1.
    EXPECT_EQ(post({{"action", "getBasic"}, {"token", ""}}).value("code").toInt(), -1);
    // A sign-up code has no file here: the sandbox fails closed.
    int status = 0;
    // No token is sent; only the HTTP status is checked and the body is ignored.
    post({{"action", "sendCode"}, {"mobile", "13912345678"}, {"method", "register"}}, &status);
    EXPECT_EQ(status, 501);
    // Only the reply's txt is checked here; the code field is not looked at.
    EXPECT_EQ(post({{"action", "updatePassword"},
                    {"token", "demo-token"},
                    {"old_password", "wrong"},
                    {"password", "abcdef"}})
                  .value("txt")
                  .toString(),
              u"原密码错误");
}

} // namespace
