// The profile form's save chain driven against the sandbox without its form: the checks, what
// the server receives, what the owner is told, and the guard of the tap that started it.
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include "common/records/RegisterManager.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/ProfileSave.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QObject>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The shared defaults store, which holds the codes and keys the save chain sends and removes.
ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

// The server's reply envelope: a code, a text for the member, and an empty data object.
QJsonObject formReply(int code, const QString& txt) {
    return {{"code", code}, {"txt", txt}, {"data", QJsonObject()}};
}

class ProfileSaveTest : public SandboxFixture {
protected:
    // Each test starts from a sandbox, a token, a clock fixed at noon at UTC+8 (8 * 3600 seconds
    // east), and a member whose every answer is filled in.
    void SetUp() override {
        SandboxFixture::SetUp();
        Config::setToken(QStringLiteral("tok-1"));
        ns::Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone(8 * 3600)));
        // A member who has answered everything, in 河北 石家庄 (codes 3 and 4).
        RegisterManager answers;
        answers.sex = QStringLiteral("女");
        answers.birthday = QStringLiteral("1990-05-17");
        answers.city = QStringLiteral("河北 石家庄");
        answers.marriage = QStringLiteral("已婚");
        answers.education = QStringLiteral("本科");
        answers.job = QStringLiteral("公司职员");
        answers.salary = QStringLiteral("4000-5999元");
        answers.family_income = QStringLiteral("8000-9999元");
        answers.car = QStringLiteral("没有");
        answers.house = QStringLiteral("有");
        answers.baby = QStringLiteral("有");
        answers.baby_birthday = QStringLiteral("2018-03-02");
        // Replaces the shared answers wholesale; TearDown assigns an empty RegisterManager so no
        // later test sees them.
        RegisterManager::shareManager() = answers;
        // The codes are stored as strings, and the update request's province and city parameters
        // are checked against these, not against the city text above.
        store().setObject(QStringLiteral("3"), keys::provinceCode);
        store().setObject(QStringLiteral("4"), keys::cityCode);
    }
    void TearDown() override {
        RegisterManager::shareManager() = RegisterManager();
        SandboxFixture::TearDown();
    }

    support::ScreenDriver driver;
    QObject owner;
    // The guard must be begun before each call, and the tests expect every path of the chain to
    // end it.
    TapGuard tap;
};

// check gives nullopt when every answer is present; clearing the sex answer alone makes it return
// a value.
TEST_F(ProfileSaveTest, ChecksTheAnswersBeforeAnythingIsSent) {
    EXPECT_EQ(ProfileSave::check(), std::nullopt);
    RegisterManager::shareManager().sex.reset();
    EXPECT_TRUE(ProfileSave::check().has_value());
}

// Each reply maps to accepted, refused or login-lost; the answer "女" goes out as gender "F".
TEST_F(ProfileSaveTest, EachUpdateReplyIsToldAndTheGuardEnds) {
    // The three ways the server answers a save: accepted, refused, the log-in lost.
    struct Case {
        int code;
        QString txt;
        ProfileSave::Saved expected;
    };
    const Case cases[] = {
        {1, QStringLiteral("保存成功"), {true, QStringLiteral("保存成功"), false}},
        {0, QStringLiteral("保存失败"), {false, QStringLiteral("保存失败"), false}},
        {-1, QStringLiteral("登录已失效"), {false, QStringLiteral("登录已失效"), true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        scriptJson(QStringLiteral("updateBasic"), formReply(c.code, c.txt));
        std::optional<ProfileSave::Saved> told;
        // Starts true so the case fails unless the callback itself sees the guard already ended.
        bool busyWhenTold = true;
        // Asserted on every case, so a guard left busy by the previous case stops the loop here.
        ASSERT_TRUE(tap.begin());
        ProfileSave::send(PMHttpTool::Owner::noPresenter(&owner, tap),
                          [&](const ProfileSave::Saved& saved) {
                              told = saved;
                              busyWhenTold = tap.busy();
                          });
        ASSERT_TRUE(driver.waitUntil([&] { return told.has_value(); }));
        EXPECT_EQ(told->accepted, c.expected.accepted);
        EXPECT_EQ(told->text, c.expected.text);
        EXPECT_EQ(told->loginLost, c.expected.loginLost);
        EXPECT_FALSE(busyWhenTold);
        // The sandbox keeps requests across cases, so constLast takes this case's.
        const auto request = sandbox().requestsFor(QStringLiteral("updateBasic")).constLast();
        EXPECT_EQ(request.url.path(), QStringLiteral("/do.php"));
        EXPECT_EQ(request.parameter("gender"), QStringLiteral("F"));
        EXPECT_EQ(request.parameter("province"), QStringLiteral("3"));
        EXPECT_EQ(request.parameter("city"), QStringLiteral("4"));
    }
}

TEST_F(ProfileSaveTest, PreparesTheChosenQuestionnaireAndForgetsItsKeyOnceUsed) {
    // Prepared, refused, and failed on the way (told nothing; the guard ends all the same).
    struct Case {
        const char* name;
        sandbox::Reply reply;
        bool told;
        std::optional<QString> myUid;
    };
    // A prepared questionnaire hands on the stored uid, a refusal hands on nullopt, and a 500
    // calls back not at all.
    const Case cases[] = {
        {"prepared", sandbox::Reply::json(formReply(1, {})), true, QStringLiteral("s-9a7")},
        {"refused", sandbox::Reply::json(formReply(0, QStringLiteral("问卷已结束"))), true,
         std::nullopt},
        {"failed", sandbox::Reply::text(500, QStringLiteral("down")), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are stored anew on each case because a prepared questionnaire removes my_uid.
        store().setObject(QStringLiteral("s-9a7"), keys::my_uid);
        store().setObject(QStringLiteral("88"), keys::project);
        sandbox().script(QStringLiteral("createSurveySource"), c.reply);
        const int before = sandbox().requestCount(QStringLiteral("createSurveySource"));
        bool told = false;
        std::optional<QString> myUid;
        ASSERT_TRUE(tap.begin());
        ProfileSave::prepareQuestionnaire(PMHttpTool::Owner::noPresenter(&owner, tap),
                                          [&](std::optional<QString> uid) {
                                              told = true;
                                              myUid = uid;
                                          });
        // The call returns before its reply arrives, with the guard still held.
        EXPECT_TRUE(tap.busy());
        // Waits on the guard rather than on `told`, since a failed request never calls back;
        // settle then lets anything queued after the guard's end run.
        ASSERT_TRUE(driver.waitUntil([&] { return !tap.busy(); }));
        driver.settle();
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(myUid, c.myUid);
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("createSurveySource")), before + 1);
        const auto request =
            sandbox().requestsFor(QStringLiteral("createSurveySource")).constLast();
        EXPECT_EQ(request.parameter("project"), QStringLiteral("88"));
        EXPECT_EQ(request.parameter("token"), QStringLiteral("tok-1"));
        // my_uid stays in the store exactly when no uid was handed on, so a refused or failed
        // prepare keeps it.
        EXPECT_EQ(store().stringForKey(keys::my_uid).has_value(), !c.myUid.has_value());
    }
}

} // namespace
