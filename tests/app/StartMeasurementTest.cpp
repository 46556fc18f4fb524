// The bench's ready start counts only a start whose replies came with success.
#include "app/StartMeasurement.h"
#include "net/PMHttpTool.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QJsonObject>
#include <QObject>
#include <gtest/gtest.h>

namespace {

class ReadyAnswers : public SandboxFixture {
protected:
    // Sends `action` and waits until its outcome has been dealt with (and answered).
    bool answer(const QString& action) {
        bool settled = false;
        PMHttpTool::send(PMHttpTool::Owner::noPresenter(&owner), PMHttpTool::Road::Quiet,
                         RequestParams::anonymous(action), {.settled = [&] { settled = true; }});
        return support::waitUntil([&] { return settled; });
    }
    QObject owner;
};

TEST_F(ReadyAnswers, AStartIsReadyOnlyWhenEachActionWasAnsweredWithSuccess) {
    struct Case {
        const char* what;
        int tokenLogin; // its reply's code; 0 for no reply (the sandbox answers 501)
        int myHome;
        std::optional<QString> verdict;
    };
    const Case cases[] = {
        {"both answered", 1, 1, std::nullopt},
        {"the log-in refused", 2, 1, "not ready: \"tokenLogin\" was answered with code 2"},
        {"the log-in lost", -1, 1, "not ready: \"tokenLogin\" was answered with code -1"},
        {"the summary refused", 1, 0, "not ready: \"myHome\" was answered with code 0"},
        {"no summary", 1, 501, "not ready: \"myHome\" got no reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox().clearScripts();
        for (const auto& [action, code] :
             {std::pair{"tokenLogin", c.tokenLogin}, std::pair{"myHome", c.myHome}})
            if (code != 501)
                scriptJson(QLatin1String(action), {{"code", code}, {"txt", ""}});
        std::vector<std::optional<QString>> verdicts;
        StartMeasurement::ReadyAnswers answers(
            {QStringLiteral("tokenLogin"), QStringLiteral("myHome")},
            [&](std::optional<QString> failure) { verdicts.push_back(failure); });
        answers.watch();
        // Another action's failure is none of the start's.
        ASSERT_TRUE(answer(QStringLiteral("getNews")));
        ASSERT_TRUE(answer(QStringLiteral("tokenLogin")));
        ASSERT_TRUE(answer(QStringLiteral("myHome")));
        EXPECT_EQ(verdicts, std::vector<std::optional<QString>>{c.verdict});
    }
}

} // namespace
