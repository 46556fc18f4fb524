// The sandbox's activity desk, on the wire: tasks by activity from the demo file, and a
// submission that puts its task under review.
#include "SealedPost.h"

#include "sandbox/ActivityDesk.h"
#include "support/SandboxFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace {

class ActivityDeskTest : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        desk = sandbox::ActivityDesk::installOn(
            sandbox(), QStringLiteral(POLLMINT_SANDBOX_DIR "/data/activity/tasks.json"));
    }

    // Seals the raw parameter text, posts it to the sandbox's do.php and waits for the reply; a
    // body that is not a JSON object yields an empty object, so value("code").toInt() then gives
    // 0.
    QJsonObject post(const QByteArray& parameterText) {
        const auto answer =
            sealed::wait(sealed::post(manager, QUrl(sandbox().rootUrl() + QStringLiteral("do.php")),
                                      sealed::seal(parameterText)));
        return QJsonDocument::fromJson(answer.body).object();
    }
    // Splices the id into the JSON text without escaping, so it must not hold a quote; for "101"
    // the text is {"action":"getActivityTasks","activityId":"101"}. The data array comes back
    // empty when data is missing or not an array.
    QJsonArray tasksOf(const char* aid) {
        return post(QByteArray(R"({"action":"getActivityTasks","activityId":")") + aid + "\"}")
            .value("data")
            .toArray();
    }

    QNetworkAccessManager manager;
    std::shared_ptr<sandbox::ActivityDesk> desk;
};

TEST_F(ActivityDeskTest, DemoTasksCoverEveryKindAndAnActivityWithoutTasksAnswersCodeTwo) {
    ASSERT_NE(desk, nullptr);
    QStringList types;
    for (const QJsonValue& task : tasksOf("101"))
        types << task.toObject().value("type").toString();
    // Comparing the whole list checks the order as well as that type 4 appears twice.
    EXPECT_EQ(types, (QStringList{"1", "2", "3", "4", "4"}));
    // Activity 103 has no tasks, and the desk answers code 2 for it.
    EXPECT_EQ(post(R"({"action":"getActivityTasks","activityId":"103"})").value("code").toInt(), 2);
}

TEST_F(ActivityDeskTest, SubmissionPutsTheTaskUnderReviewAndAnUnknownTaskIsRefused) {
    const QJsonObject accepted =
        post(R"({"action":"doTask","taskId":"1003","data":"activity/101/1003/a.mp4"})");
    EXPECT_EQ(accepted.value("code").toInt(), 1);
    // The task is found by re-reading activity 101 after the submission; if no task had tid 1003,
    // neither expectation inside would run.
    for (const QJsonValue& value : tasksOf("101")) {
        const QJsonObject task = value.toObject();
        if (task.value("tid").toString() == u"1003") {
            EXPECT_EQ(task.value("result").toString(), QStringLiteral("2"));
            EXPECT_EQ(task.value("audit").toString(), QString());
        }
    }
    // One submission is recorded, holding the data path exactly as sent.
    ASSERT_EQ(desk->submissions().size(), 1);
    EXPECT_EQ(desk->submissions()[0].data, QStringLiteral("activity/101/1003/a.mp4"));

    const QJsonObject refused = post(R"({"action":"doTask","taskId":"9999","data":"x"})");
    EXPECT_EQ(refused.value("code").toInt(), 0);
    EXPECT_EQ(refused.value("txt").toString(), QStringLiteral("任务不存在"));
}

} // namespace
