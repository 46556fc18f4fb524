// The sandbox program as scripts/run starts it, on the wire: the demo members each keep their own
// state, a sign-up makes a member of its own, the state belongs to the run, and the demo data lets
// every road through.
#include "SealedPost.h"

#include "common/records/NSStringPredicate.h"
#include "sandbox/Discussion.h"
#include "sandbox/ObjectStore.h"
#include "support/DemoSandbox.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Log-in tokens of the two demo members in the demo data. The tests address those members by these
// tokens and never log in to get them; the log-in test checks that log-in hands back the same
// values.
const QByteArray kFirst = "demo-token";
const QByteArray kSecond = "demo-token-new";

// Each test gets a DemoSandbox built with the fixture, so it starts from the demo data. Every
// helper below goes through call, which posts one sealed JSON request to do.php and waits for the
// reply.
class DemoProgram : public ::testing::Test {
protected:
    // The whole reply of the action for the member of `token` with the further parameters.
    QJsonObject call(const QByteArray& action, const QByteArray& token,
                     const std::map<QByteArray, QString>& more = {}) {
        // The action and token are always sent, and the token is sent even when it is empty, as
        // for sendCode, signup and login. Entries from `more` are inserted afterwards, so a key in
        // `more` named action or token replaces the one set here.
        QJsonObject parameters{{"action", QString::fromLatin1(action)},
                               {"token", QString::fromLatin1(token)}};
        for (const auto& [name, value] : more)
            parameters.insert(QString::fromLatin1(name), value);
        // sealed::wait blocks until the reply is in. If the body is not a JSON object, fromJson
        // gives a null document and the result is an empty object, so every later lookup reads as
        // a default value rather than failing.
        const auto answer = sealed::wait(
            sealed::post(manager, QUrl(program->rootUrl() + QStringLiteral("do.php")),
                         sealed::seal(QJsonDocument(parameters).toJson(QJsonDocument::Compact))));
        return QJsonDocument::fromJson(answer.body).object();
    }
    // Gives an empty object when "data" is missing or holds an array; list covers the array case.
    QJsonObject data(const QByteArray& action, const QByteArray& token,
                     const std::map<QByteArray, QString>& more = {}) {
        return call(action, token, more).value("data").toObject();
    }
    // `more` is taken by value so the paging entries can be added without touching the caller's
    // map. std::map::insert keeps keys that already exist, so a caller's own offset or rows wins
    // over 0 and 50.
    QJsonArray list(const QByteArray& action, const QByteArray& token,
                    std::map<QByteArray, QString> more = {}) {
        more.insert({{"offset", "0"}, {"rows", "50"}});
        return call(action, token, more).value("data").toArray();
    }
    // survey_point comes back as text. toInt gives 0 for a missing or non-numeric value, so a
    // member with no points reads as 0, the same as one whose balance is really 0.
    int balance(const QByteArray& token) {
        return data("myHome", token).value("survey_point").toString().toInt();
    }

    QNetworkAccessManager manager;
    // Held by pointer so that ChangesLastForTheRun can destroy this sandbox and start a new one in
    // the same test.
    std::unique_ptr<support::DemoSandbox> program = std::make_unique<support::DemoSandbox>();
};

TEST_F(DemoProgram, EachMemberKeepsItsOwnCoinsExchangesTasksAvatarAndExchangeInformation) {
    // The sandbox log is printed only when start-up failed, so a broken start can be read from the
    // failure message.
    ASSERT_TRUE(program->isRunning()) << program->log().join('\n').toStdString();
    const int firstBalance = balance(kFirst);
    const int historyRows = int(list("myExchangedHistory", kFirst).size());
    // Both baselines must be positive: the exchange below needs points to spend, and the history
    // count needs a base to grow from.
    ASSERT_GT(firstBalance, 0);
    ASSERT_GT(historyRows, 0);
    // The second member starts with nothing of the first's.
    EXPECT_EQ(balance(kSecond), 0);
    // The second member's history is asked for with its own paging. The test expects code 2 here,
    // not the 1 that a successful action returns.
    EXPECT_EQ(call("myExchangedHistory", kSecond, {{"offset", "0"}, {"rows", "10"}})
                  .value("code")
                  .toInt(),
              2);
    EXPECT_EQ(data("getInfoForExchange", kSecond).value("alipay").toString(), QString());

    // The first member exchanges a prize it can pay for, giving an Alipay account.
    QString prize;
    int price = 0;
    // Takes the first prize the member can afford whose total is still above exchange_num. The
    // break follows the assignments at once, so price holds the chosen prize's points. For
    // example, with a balance of 500 and a prize at 300 with total 10 and exchange_num 9, that
    // prize is chosen and the balance afterwards must be 200.
    for (const QJsonValue& value : list("getPrizeList", kFirst)) {
        const QJsonObject row = value.toObject();
        price = row.value("point").toString().toInt();
        if (price <= firstBalance &&
            row.value("total").toString().toInt() > row.value("exchange_num").toString().toInt()) {
            // Going through toVariant turns prize_id into text whether the data stores it as a
            // number or as a string.
            prize = row.value("prize_id").toVariant().toString();
            break;
        }
    }
    // When no prize qualifies, prize stays empty and the test stops here rather than exchanging
    // nothing.
    ASSERT_FALSE(prize.isEmpty());
    EXPECT_EQ(call("exchange", kFirst, {{"prize", prize}, {"alipay", "new@pollmint.cn"}})
                  .value("code")
                  .toInt(),
              1);
    // The balance drops by exactly the prize's points, and the history gains exactly one row. The
    // second member's balance and payment account are checked again afterwards to show the
    // exchange did not reach it.
    EXPECT_EQ(balance(kFirst), firstBalance - price);
    EXPECT_EQ(list("myExchangedHistory", kFirst).size(), historyRows + 1);
    EXPECT_EQ(data("getInfoForExchange", kFirst).value("alipay").toString(), "new@pollmint.cn");
    EXPECT_EQ(balance(kSecond), 0);
    EXPECT_EQ(data("getInfoForExchange", kSecond).value("alipay").toString(), QString());

    // The second member's avatar: stored, returned by "getBasic" and "myHome", the first's kept.
    const QString firstAvatar = data("getBasic", kFirst).value("avatar").toString();
    EXPECT_EQ(firstAvatar, data("myHome", kFirst).value("avatar").toString());
    EXPECT_EQ(call("updateAvatar", kSecond, {{"avatar", "second.jpg"}}).value("code").toInt(), 1);
    EXPECT_EQ(data("getBasic", kSecond).value("avatar").toString(), "second.jpg");
    EXPECT_EQ(data("myHome", kSecond).value("avatar").toString(), "second.jpg");
    EXPECT_EQ(data("getBasic", kFirst).value("avatar").toString(), firstAvatar);
    // Renaming the first member must leave the second member with its own nickname from the demo
    // data.
    EXPECT_EQ(call("updateNickname", kFirst, {{"nickname", "改名了"}}).value("code").toInt(), 1);
    EXPECT_EQ(data("myHome", kFirst).value("nickname").toString(), "改名了");
    EXPECT_EQ(data("myHome", kSecond).value("nickname").toString(), "新会员");

    // A task the first member submits stays open for the second.
    auto resultOf = [&](const QByteArray& token) {
        for (const QJsonValue& task :
             call("getActivityTasks", token, {{"activityId", "101"}}).value("data").toArray())
            if (task.toObject().value("tid").toVariant().toString() == u"1001")
                return task.toObject().value("result").toVariant().toString();
        return QStringLiteral("none");
    };
    // Taken before the first member submits, so the check compares against whatever the second
    // member started with, not against a fixed value.
    const QString before = resultOf(kSecond);
    EXPECT_EQ(call("doTask", kFirst, {{"taskId", "1001"}, {"data", "x"}}).value("code").toInt(), 1);
    EXPECT_EQ(resultOf(kFirst), "2");
    EXPECT_EQ(resultOf(kSecond), before);
    // Any request that failed inside the sandbox during this test is listed in the failure
    // message.
    EXPECT_TRUE(program->failedRequests().isEmpty())
        << program->failedRequests().join('\n').toStdString();
}

TEST_F(DemoProgram, ASignUpMakesANewMemberAndLeavesTheFirstAsItWas) {
    ASSERT_TRUE(program->isRunning());
    const QString number = QStringLiteral("13700137000");
    // The verification code comes back inside the reply's data, and the test requires exactly six
    // characters before it signs up with that code.
    const QString code =
        data("sendCode", "", {{"mobile", number}, {"method", "signup"}}).value("code").toString();
    ASSERT_EQ(code.size(), 6);
    const QJsonObject made =
        data("signup", "", {{"mobile", number}, {"code", code}, {"password", "secret12"}});
    const QByteArray token = made.value("token").toString().toLatin1();
    EXPECT_FALSE(token.isEmpty());
    // The new member's token and id must differ from those of both demo members.
    EXPECT_NE(token, kFirst);
    EXPECT_NE(token, kSecond);
    EXPECT_NE(made.value("member_id").toString(), "10001");
    EXPECT_NE(made.value("member_id").toString(), "10002");

    const QJsonObject basic = data("getBasic", token);
    EXPECT_EQ(basic.value("member_id").toString(), made.value("member_id").toString());
    EXPECT_EQ(basic.value("mobile").toString(), number);
    // A fresh sign-up answers isBasic with code 0, as the second demo member does before its
    // profile is completed.
    EXPECT_EQ(data("isBasic", token).value("code").toInt(), 0);
    EXPECT_EQ(data("myHome", token).value("member_id").toString(),
              made.value("member_id").toString());
    // Signing up must leave the first member's id and demo nickname as they were.
    EXPECT_EQ(data("myHome", kFirst).value("member_id").toString(), "10001");
    EXPECT_EQ(data("myHome", kFirst).value("nickname").toString(), "演示用户");
    // Logging in again with the number is the same member.
    EXPECT_EQ(data("login", "", {{"account", number}, {"password", "secret12"}})
                  .value("token")
                  .toString()
                  .toLatin1(),
              token);
}

TEST_F(DemoProgram, OnlyTheFirstMemberHasTheDemoFilesAccountGroupsAndJudgedTasks) {
    ASSERT_TRUE(program->isRunning());
    const QString number = QStringLiteral("13700137001");
    const QString code =
        data("sendCode", "", {{"mobile", number}, {"method", "signup"}}).value("code").toString();
    const QByteArray signedUp =
        data("signup", "", {{"mobile", number}, {"code", code}, {"password", "secret12"}})
            .value("token")
            .toString()
            .toLatin1();
    ASSERT_FALSE(signedUp.isEmpty());
    // The tasks turned down of the first member's files: one in each activity.
    int judged = 0;
    // Counts the first member's tasks whose result is "1" or "3" across both activities; each bool
    // adds 0 or 1. Exactly one such task is expected in each activity, so 2 in all, and myHome's
    // activity_num must report the same count.
    for (const char* activity : {"101", "102"})
        for (const QJsonValue& task : list("getActivityTasks", kFirst, {{"activityId", activity}}))
            judged += task["result"].toString() == u"1" || task["result"].toString() == u"3";
    ASSERT_EQ(judged, 2);
    EXPECT_EQ(data("getBasic", kFirst).value("login_id").toString(), u"demo@pollmint.cn");
    // Renewing a stored log-in hands back the same token rather than issuing a new one.
    EXPECT_EQ(data("tokenLogin", kFirst).value("token").toString().toLatin1(), kFirst);
    EXPECT_EQ(data("myHome", kFirst).value("bbs_num").toString(), u"4");
    EXPECT_EQ(data("myHome", kFirst).value("activity_num").toString(), QString::number(judged));

    // One row for each member that is not the first demo member, paired with the phone number it
    // was made with.
    struct Other {
        const char* name;
        QByteArray token;
        QString number; // the number it logs in with: its bound phone
    };
    // The second demo member and this test's sign-up run through the same checks. SCOPED_TRACE
    // names which one failed.
    for (const Other& other : {Other{"second demo member", kSecond, QStringLiteral("13900139000")},
                               Other{"a sign-up", signedUp, number}}) {
        SCOPED_TRACE(other.name);
        // getBasic and myHome must agree: no login id, email not validated, and the member's own
        // phone bound and validated.
        for (const char* action : {"getBasic", "myHome"}) {
            const QJsonObject record = data(action, other.token);
            EXPECT_EQ(record.value("login_id").toString(), QString()) << action;
            EXPECT_EQ(record.value("valid_email").toString(), u"N") << action;
            EXPECT_EQ(record.value("mobile").toString(), other.number) << action;
            EXPECT_EQ(record.value("valid_mobile").toString(), u"Y") << action;
        }
        // A stored log-in renews as the member's own.
        const QJsonObject renewed = data("tokenLogin", other.token);
        EXPECT_EQ(renewed.value("token").toString().toLatin1(), other.token);
        EXPECT_EQ(renewed.value("nickname").toString(),
                  data("getBasic", other.token).value("nickname").toString());
        EXPECT_EQ(renewed.value("valid_email").toString(), u"N");
        // No group, no topic waiting, no task done or judged.
        EXPECT_EQ(call("myLiveBbs", other.token).value("code").toInt(), 2);
        EXPECT_EQ(data("myHome", other.token).value("bbs_num").toString(), u"0");
        EXPECT_EQ(data("myHome", other.token).value("activity_num").toString(), u"0");
        // Every task of every activity must read result "0" for these members.
        for (const char* activity : {"101", "102"})
            for (const QJsonValue& task :
                 list("getActivityTasks", other.token, {{"activityId", activity}}))
                EXPECT_EQ(task["result"].toString(), u"0") << activity;
    }
    // The second member's log-in says what it has bound.
    const QJsonObject second =
        data("login", "", {{"account", "13900139000"}, {"password", "demo1234"}});
    EXPECT_EQ(second.value("token").toString().toLatin1(), kSecond);
    EXPECT_EQ(second.value("valid_email").toString(), u"N");
    EXPECT_EQ(second.value("valid_mobile").toString(), u"Y");
}

// Each road that sets a member's password: the log-in takes that password and refuses any
// other with the service's refusal.
TEST_F(DemoProgram, TheLogInTakesTheMembersOwnPasswordOnEveryRoadAndRefusesAWrongOne) {
    ASSERT_TRUE(program->isRunning());
    // Returns the whole reply, not only its data, because a refusal is checked by its code and
    // txt.
    auto logIn = [&](const QString& account, const QString& password) {
        return call("login", "", {{"account", account}, {"password", password}});
    };
    // The method selects the kind of code: "signup" for a new number, "forget" for a reset.
    auto codeFor = [&](const QString& number, const char* method) {
        return data("sendCode", "", {{"mobile", number}, {"method", method}})
            .value("code")
            .toString();
    };
    struct Road {
        const char* name;
        QString account;
        // Runs that road's password change and returns the token the log-in must then give back.
        std::function<QByteArray()> sets; // the member's token, after setting its password
        QString right;
        QString wrong;
    };
    // The roads run in this order against one sandbox, and the order matters. The second demo
    // member is checked with its demo password before the reset changes it, and the first member's
    // change to changed1 comes last, after both roads that expect its demo password. The wrong
    // passwords include a near miss ("demo12345") and a change of letter case ("Demo1234").
    const std::vector<Road> roads = {
        {"the first demo member", "13800138000", [] { return kFirst; }, "demo1234", "demo12345"},
        {"the first demo member by its address", "demo@pollmint.cn", [] { return kFirst; },
         "demo1234", "Demo1234"},
        {"the second demo member", "13900139000", [] { return kSecond; }, "demo1234", "secret12"},
        {"a sign-up", "13700137002",
         [&] {
             // The member is made inside sets, so its token is known only after the road runs.
             const QString code = codeFor("13700137002", "signup");
             return data("signup", "",
                         {{"mobile", "13700137002"}, {"code", code}, {"password", "chosen12"}})
                 .value("token")
                 .toString()
                 .toLatin1();
         },
         "chosen12", "demo1234"},
        {"a reset", "13900139000",
         [&] {
             const QString code = codeFor("13900139000", "forget");
             // A reset answers with the member's token in its data, and the log-in that follows
             // must give back the same token.
             return data("resetPassword", "",
                         {{"mobile", "13900139000"}, {"code", code}, {"password", "reset123"}})
                 .value("token")
                 .toString()
                 .toLatin1();
         },
         "reset123", "demo1234"},
        {"a password change", "13800138000",
         [&] {
             // The old password must match for the change to answer code 1. The token stays that
             // of the first member.
             EXPECT_EQ(call("updatePassword", kFirst,
                            {{"old_password", "demo1234"}, {"password", "changed1"}})
                           .value("code")
                           .toInt(),
                       1);
             return kFirst;
         },
         "changed1", "demo1234"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const QByteArray token = road.sets();
        ASSERT_FALSE(token.isEmpty());
        // The wrong password is tried first, so a refusal cannot come from an earlier correct
        // log-in. The refused reply must carry no token.
        const QJsonObject refused = logIn(road.account, road.wrong);
        EXPECT_EQ(refused.value("code").toInt(), 0);
        EXPECT_EQ(refused.value("txt").toString(), u"账号或密码错误");
        EXPECT_FALSE(refused.value("data").toObject().contains("token"));
        const QJsonObject taken = logIn(road.account, road.right);
        EXPECT_EQ(taken.value("code").toInt(), 1);
        EXPECT_EQ(taken.value("data").toObject().value("token").toString().toLatin1(), token);
    }
    // A number no member has is refused alike, and cannot be reset.
    EXPECT_EQ(logIn("13600136000", "demo1234").value("txt").toString(), u"账号或密码错误");
    // A code is asked for the unknown number first, so the reset is refused because no member has
    // that number, not because the code is missing.
    const QString code = codeFor("13600136000", "forget");
    EXPECT_EQ(call("resetPassword", "",
                   {{"mobile", "13600136000"}, {"code", code}, {"password", "reset123"}})
                  .value("code")
                  .toInt(),
              0);
}

// A platform log-in is the first demo member's: its reply tells that member's own avatar and
// bindings, as its record does, so the app adopts no platform picture over its avatar.
TEST_F(DemoProgram, APlatformLogInTellsTheMembersOwnAvatarAndBindings) {
    ASSERT_TRUE(program->isRunning());
    // The platform log-in is posted with no token. The test expects it to resolve to the first
    // demo member.
    auto platformLogIn = [&] {
        return data("snsCallback", "",
                    {{"sns", "2"}, {"uid", "demo-qq-user"}, {"accessToken", "demo-qq-token"}});
    };
    // The avatar is set to a known name first, so the reply's avatar can be told apart from
    // anything the platform might supply.
    ASSERT_EQ(call("updateAvatar", kFirst, {{"avatar", "mine.jpg"}}).value("code").toInt(), 1);
    const QJsonObject record = data("getBasic", kFirst);
    const QJsonObject told = platformLogIn();
    EXPECT_EQ(told.value("token").toString().toLatin1(), kFirst);
    EXPECT_EQ(told.value("avatar").toString(), u"mine.jpg");
    // The JSON values are compared whole, so a member field must match in type as well as in text.
    for (const char* key : {"member_id", "nickname", "valid_mobile", "valid_email"})
        EXPECT_EQ(told.value(key), record.value(key)) << key;
    EXPECT_EQ(told.value("valid_email").toString(), u"Y");
}

TEST_F(DemoProgram, ChangesLastForTheRunAndTouchNoMachineWideFile) {
    ASSERT_TRUE(program->isRunning());
    // The file is removed before the rename, so the check after it shows the rename did not create
    // it.
    const QString shared = QDir::tempPath() + QStringLiteral("/pollmint-sandbox-member.json");
    QFile::remove(shared);
    EXPECT_EQ(call("updateNickname", kFirst, {{"nickname", "别人的名字"}}).value("code").toInt(),
              1);
    EXPECT_EQ(data("myHome", kFirst).value("nickname").toString(), "别人的名字");
    EXPECT_FALSE(QFile::exists(shared));

    // The next run starts from the demo data.
    program.reset();
    program = std::make_unique<support::DemoSandbox>();
    ASSERT_TRUE(program->isRunning());
    EXPECT_EQ(data("myHome", kFirst).value("nickname").toString(), "演示用户");
}

// Reads one of the demo data files as a JSON object. If the file will not open, the failure is
// recorded but the test goes on; readAll then gives nothing and the result is an empty object.
QJsonObject demoFile(const QString& name) {
    QFile file(QStringLiteral(POLLMINT_SANDBOX_DIR "/data/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Each (file, field) pair is read from the demo data and checked with the app's own email rule.
TEST(DemoData, EveryAddressPassesTheFormsEmailRule) {
    for (const auto& [file, field] :
         std::vector<std::pair<QString, QString>>{{"getInfoForExchange.json", "login_id"},
                                                  {"getInfoForExchange.json", "alipay"},
                                                  {"myHome.json", "login_id"},
                                                  {"getBasic.json", "login_id"}}) {
        const QString address = demoFile(file).value("data").toObject().value(field).toString();
        EXPECT_TRUE(NSStringPredicate::isValidateEmail(address))
            << (file + " " + address).toStdString();
    }
}

// The invitation totals must agree with the lists: people equals the number of invitees, and point
// equals the sum of the reward points, which must also equal the sum of the invitee points. For
// example, two invitees at 30 and 20 points need rewards that add up to 50, and a total point of
// 50.
TEST(DemoData, TheInvitationTotalsAgreeWithTheInviteesAndTheirRewards) {
    const QJsonObject totals = demoFile("myInvitation.json").value("data").toObject();
    const QJsonArray invitees = demoFile("myInviteeList.json").value("data").toArray();
    const QJsonArray rewards = demoFile("myInvitationReward.json").value("data").toArray();
    int fromInvitees = 0;
    for (const QJsonValue& invitee : invitees)
        fromInvitees += invitee.toObject().value("point").toString().toInt();
    int fromRewards = 0;
    for (const QJsonValue& reward : rewards)
        fromRewards += reward.toObject().value("point").toString().toInt();
    EXPECT_EQ(totals.value("people").toString().toInt(), invitees.size());
    EXPECT_EQ(totals.value("point").toString().toInt(), fromRewards);
    EXPECT_EQ(fromInvitees, fromRewards);
}

// The topics of group 31 are opened from that group, so their pages upload under it.
class GroupUploads : public SandboxFixture {
protected:
    // The base SetUp runs first because sandbox() comes from it. The store is made before
    // Discussion and handed to it, so uploads are checked against the objects this test puts into
    // that store.
    void SetUp() override {
        SandboxFixture::SetUp();
        store = sandbox::ObjectStore::installOn(sandbox());
        sandbox::Discussion::installOn(sandbox(), POLLMINT_SANDBOX_DIR "/data/discussion", store);
    }
    // Like DemoProgram::call, but the caller supplies every parameter, including action and token.
    QJsonObject post(const QJsonObject& parameters) {
        const auto answer = sealed::wait(
            sealed::post(manager, QUrl(sandbox().rootUrl() + QStringLiteral("do.php")),
                         sealed::seal(QJsonDocument(parameters).toJson(QJsonDocument::Compact))));
        return QJsonDocument::fromJson(answer.body).object();
    }
    std::shared_ptr<sandbox::ObjectStore> store;
    QNetworkAccessManager manager;
};

TEST_F(GroupUploads, PhotosAndAVideoUnderGroup31AreTakenForItsWaitingTopicsAndTheFollowedUpOne) {
    // For each of topics 5, 6, 8 and 9, the four files are first put into the store under that
    // topic's folder, for example bbs/31/6/a.jpg for topic 6. The upload actions only name files,
    // so those files must already be stored.
    for (const int tid : {5, 6, 8, 9}) {
        const QString folder = QStringLiteral("bbs/31/%1/").arg(tid);
        for (const char* name : {"a.jpg", "b.jpg", "v.mp4", "v.jpg"})
            store->putObject("korvane", folder + QLatin1String(name),
                             {"x", "image/jpeg", "private"});
        // Photos go up as file_type 1 with comma-separated names. The video goes up as file_type 2
        // with its snapshot named separately.
        const QJsonObject photos = post({{"action", "bbsUpload"},
                                         {"token", "demo-token"},
                                         {"tid", QString::number(tid)},
                                         {"file_type", "1"},
                                         {"file_name", "a.jpg,b.jpg"}});
        EXPECT_EQ(photos.value("code").toInt(), 1)
            << tid << photos.value("txt").toString().toStdString();
        const QJsonObject video = post({{"action", "bbsUpload"},
                                        {"token", "demo-token"},
                                        {"tid", QString::number(tid)},
                                        {"file_type", "2"},
                                        {"file_name", "v.mp4"},
                                        {"snapshot", "v.jpg"}});
        EXPECT_EQ(video.value("code").toInt(), 1)
            << tid << video.value("txt").toString().toStdString();
    }
    // A group that does not list the topic is no place for its files.
    store->putObject("korvane", "bbs/27/6/c.jpg", {"x", "image/jpeg", "private"});
    EXPECT_EQ(post({{"action", "bbsUpload"},
                    {"token", "demo-token"},
                    {"tid", "6"},
                    {"file_type", "1"},
                    {"file_name", "c.jpg"}})
                  .value("code")
                  .toInt(),
              0);
}

} // namespace
