/*
 * Checks how RequestParams lays out its names and values. The member, device and anonymous
 * builders put action and duid first, member and anonymous add token, and added names follow in
 * the order given. It also checks lookups by name. Through a sandbox that records the outgoing
 * request, it checks that a repeated name is sent once with its last value. The stored token in
 * Config is shared state, so each case sets or removes it just before building.
 */
#include "net/RequestParams.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/MyMD5.h"
#include "net/PMHttpTool.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

const QString kAction = QStringLiteral("action");
const QString kDuid = QStringLiteral("duid");
const QString kToken = QStringLiteral("token");

} // namespace

TEST(RequestParams, HeadsComeFirstInTheirOrderAndTheRestAsAdded) {
    struct Case {
        const char* name;
        std::optional<QString> storedToken;
        RequestParams params;
        QStringList names;
        QStringList values;
    };
    // Read once: every builder is expected to put this same value under duid.
    const QString duid = MyMD5::duid();
    // Sets or removes the stored token and then builds, so the token a builder sees is the one its
    // case names. The vector's elements are built in order, so one case's token never leaks into
    // the next.
    const auto make = [](std::optional<QString> stored, auto build) {
        if (stored)
            Config::setToken(*stored);
        else
            Config::removeToken();
        return build();
    };
    const std::vector<Case> cases = {
        {"member",
         QStringLiteral("tok-1"),
         make(QStringLiteral("tok-1"),
              [] { return RequestParams::member("myReward").add("offset", 20).add("rows", 10); }),
         {kAction, kDuid, kToken, "offset", "rows"},
         {"myReward", duid, "tok-1", "20", "10"}},
        {"member without a stored token",
         std::nullopt,
         make(std::nullopt, [] { return RequestParams::member("myHome"); }),
         {kAction, kDuid, kToken},
         {"myHome", duid, ""}},
        {"device",
         QStringLiteral("tok-1"),
         make(QStringLiteral("tok-1"),
              [] { return RequestParams::device("login").add("account", "a@b.cn"); }),
         {kAction, kDuid, "account"},
         {"login", duid, "a@b.cn"}},
        {"anonymous ignores the stored token",
         QStringLiteral("tok-1"),
         make(QStringLiteral("tok-1"), [] { return RequestParams::anonymous("home"); }),
         {kAction, kDuid, kToken},
         {"home", duid, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.params.names(), c.names);
        EXPECT_EQ(c.params.values(), c.values);
        // Size must equal the expected name count, so no entry hides past the compared lists.
        EXPECT_EQ(c.params.size(), c.names.size());
    }
}

TEST(RequestParams, ValueAnswersTheLastOneGivenAndNothingForAnUnknownName) {
    Config::setToken(QStringLiteral("tok-1"));
    // The second add of x replaces the first, and a qint64 is stored as its decimal text.
    auto params = RequestParams::member("ping").add("x", "1").add("x", qint64(2));
    EXPECT_EQ(params.value("x"), QStringLiteral("2"));
    EXPECT_EQ(params.value(kToken), QStringLiteral("tok-1"));
    EXPECT_TRUE(params.contains("x"));
    EXPECT_FALSE(params.contains("y"));
    EXPECT_EQ(params.value("y"), QString());
    // A default-built list has no heads: action, duid and token come only from the named builders.
    EXPECT_EQ(RequestParams().size(), 0);
}

class RequestParamsOnTheWire : public SandboxFixture {};

TEST_F(RequestParamsOnTheWire, ANameGivenTwiceTravelsOnceWithItsLastValue) {
    scriptJson(QStringLiteral("ping"), {{"code", 1}});
    Config::setToken(QStringLiteral("tok-1"));
    const auto params =
        RequestParams::member("ping").add("x", "first").add("y", "").add("x", "last");
    bool answered = false;
    PMHttpTool::send(nullptr, PMHttpTool::Road::OwnClient, params,
                     {.success = [&](const ServerReply&) { answered = true; },
                      .onTransportFailed =
                          [](const ns::HttpError&) { ADD_FAILURE() << "no failure expected"; }});
    // parameterText is the text the sandbox received. In it x keeps its first place but carries
    // last, and the empty y is still sent.
    const auto request = waitForRequest(QStringLiteral("ping"));
    ASSERT_TRUE(request);
    ASSERT_TRUE(request->opened);
    EXPECT_EQ(request->parameterText, QByteArray(R"({"action":"ping","duid":")") +
                                          MyMD5::duid().toUtf8() +
                                          R"(","token":"tok-1","x":"last","y":""})");
    // The success callback may run after waitForRequest returns, so the test waits for answered
    // rather than reading it at once.
    EXPECT_TRUE(support::waitUntil([&] { return answered; }));
}
