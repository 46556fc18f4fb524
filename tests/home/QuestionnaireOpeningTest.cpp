// The chain that opens a questionnaire, driven against the sandbox without its screen: what the
// server receives, what the owner is told, and the guard of the tap that started it.
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include "home/QuestionnaireOpening.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"

#include <QObject>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Outcome = QuestionnaireOpening::Outcome;

// Each test sets the token tok-open and opens questionnaire 77, with uid u77, under the fixture's
// tap guard.
class QuestionnaireOpeningTest : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        Config::setToken(QStringLiteral("tok-open"));
        questionnaire.my_uid = QStringLiteral("u77");
        questionnaire.project_id = 77;
        questionnaire.project_name = QStringLiteral("家庭饮用水调研");
    }

    // Starts the chain under the tap guard; the outcome and whether the guard was still busy
    // when it was told.
    void start() {
        // The callback records the outcome and whether the guard was still busy at that moment.
        // busyWhenTold starts true, so a callback that never runs fails the busy check.
        QuestionnaireOpening::start(PMHttpTool::Owner::noPresenter(&owner, tap), questionnaire,
                                    [this](Outcome told) {
                                        outcome = told;
                                        busyWhenTold = tap.busy();
                                    });
    }
    // Runs the event loop until the outcome arrives or the driver's default wait ends.
    bool waitForOutcome() {
        return driver.waitUntil([&] { return outcome.has_value(); });
    }

    support::ScreenDriver driver;
    QObject owner;
    TapGuard tap;
    QuestionnaireModel questionnaire;
    std::optional<Outcome> outcome;
    bool busyWhenTold = true;
};

// An isBasic reply whose data code is the number 1, a complete profile. A string "0" means
// incomplete, and data with no code means the check went unanswered.
const QJsonObject kComplete{{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", 1}}}};

TEST_F(QuestionnaireOpeningTest, EachReplyEndsInItsOutcomeAndTheGuardEnds) {
    // Every way each of the two requests can end: the check's three answers, its refusal and
    // failure, and the preparation's success, refusal and failure.
    struct Case {
        const char* name;
        QJsonObject check;
        int checkStatus;
        std::optional<QJsonObject> prepare;
        int prepareStatus;
        Outcome expected;
    };
    // A failed request is a 500 status. The prepare-failed case still carries code 1 in its body,
    // so the status alone decides NotOpened.
    const Case cases[] = {
        {"opened", kComplete, 200, QJsonObject{{"code", 1}, {"txt", ""}}, 200, Outcome::Opened},
        {"incomplete",
         {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", "0"}}}},
         200,
         std::nullopt,
         200,
         Outcome::ProfileIncomplete},
        {"unanswered",
         {{"code", 1}, {"txt", ""}, {"data", QJsonObject{}}},
         200,
         std::nullopt,
         200,
         Outcome::CheckUnanswered},
        {"check refused", {{"code", 0}, {"txt", "忙"}}, 200, std::nullopt, 200, Outcome::NotOpened},
        {"check failed", kComplete, 500, std::nullopt, 200, Outcome::NotOpened},
        {"prepare refused", kComplete, 200, QJsonObject{{"code", 0}, {"txt", "满"}}, 200,
         Outcome::NotOpened},
        {"prepare failed", kComplete, 200, QJsonObject{{"code", 1}}, 500, Outcome::NotOpened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sandbox keeps counting across cases, so the counts are taken before each case.
        const int checks = sandbox().requestCount(QStringLiteral("isBasic"));
        const int prepares = sandbox().requestCount(QStringLiteral("createSurveySource"));
        scriptJson(QStringLiteral("isBasic"), c.check, c.checkStatus);
        // The preparation is scripted only for cases that reach it; every other case expects no
        // createSurveySource request.
        if (c.prepare)
            scriptJson(QStringLiteral("createSurveySource"), *c.prepare, c.prepareStatus);
        outcome.reset();
        busyWhenTold = true;

        // Begins the guard as a tap would. It must not still be busy from the previous case.
        ASSERT_TRUE(tap.begin());
        start();
        ASSERT_TRUE(waitForOutcome());

        EXPECT_EQ(*outcome, c.expected);
        // The guard has already ended when the owner is told, in every case.
        EXPECT_FALSE(busyWhenTold);
        EXPECT_FALSE(tap.busy());
        // Each case sends exactly one check, and a preparation only when the check answered
        // complete.
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("isBasic")), checks + 1);
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("createSurveySource")),
                  prepares + (c.prepare ? 1 : 0));
    }
}

// Both requests carry the token and have no query string, and the preparation names project 77.
// The chosen questionnaire's uid, project and name are written to the user defaults.
TEST_F(QuestionnaireOpeningTest, SendsTheMembersCheckThenThePreparationOfThatQuestionnaire) {
    scriptJson(QStringLiteral("isBasic"), kComplete);
    scriptJson(QStringLiteral("createSurveySource"), {{"code", 1}, {"txt", ""}});
    ASSERT_TRUE(tap.begin());
    start();
    ASSERT_TRUE(waitForOutcome());

    const auto check = sandbox().requestsFor(QStringLiteral("isBasic")).constLast();
    EXPECT_EQ(check.parameter("token"), QStringLiteral("tok-open"));
    EXPECT_EQ(check.url.query(), QString()); // the plain endpoint
    const auto prepare = sandbox().requestsFor(QStringLiteral("createSurveySource")).constLast();
    EXPECT_EQ(prepare.parameter("token"), QStringLiteral("tok-open"));
    EXPECT_EQ(prepare.parameter("project"), QStringLiteral("77"));
    EXPECT_EQ(prepare.url.query(), QString());
    // The profile form titles its page with the chosen questionnaire.
    auto& store = ns::UserDefaults::standardUserDefaults();
    EXPECT_EQ(store.stringForKey(keys::my_uid), QStringLiteral("u77"));
    EXPECT_EQ(store.stringForKey(keys::project), QStringLiteral("77"));
    EXPECT_EQ(store.stringForKey(keys::title), QStringLiteral("家庭饮用水调研"));
}

// The preparation's reply is scripted with an HTML content type and 300 as its last argument. The
// test checks the moment after the request is recorded but before its reply is handled: the guard
// is still busy and no outcome has been told.
TEST_F(QuestionnaireOpeningTest, TheGuardSpansTheChainUntilThePreparationAnswers) {
    scriptJson(QStringLiteral("isBasic"), kComplete);
    scriptJson(QStringLiteral("createSurveySource"), {{"code", 1}, {"txt", ""}}, 200,
               "text/html; charset=utf-8", 300);
    ASSERT_TRUE(tap.begin());
    start();
    ASSERT_TRUE(waitForRequest(QStringLiteral("createSurveySource")));
    EXPECT_TRUE(tap.busy());
    EXPECT_FALSE(outcome.has_value());

    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(*outcome, Outcome::Opened);
    EXPECT_FALSE(tap.busy());
}

} // namespace
