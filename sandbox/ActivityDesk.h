#pragma once

#include "sandbox/SandboxServer.h"

#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

namespace sandbox {

// Plays the activity centre's tasks with state, for running the app by hand: "getActivityTasks"
// answers the tasks of the requested "activityId" from a demo file (an object of task arrays by
// activity id; code 2 for an activity without tasks), and "doTask" records the submission and
// puts its task under review ("result" "2", no reviewer's reason), so the list shows "待审核"
// after a submission. A "doTask" for a task the file does not hold answers code 0 with a text.
// Each member (by log-in token) has tasks of its own: they start from the file (a member that
// setStartsEmpty names starts with every task not done yet), and one member's submission
// leaves the others' tasks as they were. Used from the server thread and from tests.
class ActivityDesk {
public:
    struct Submission {
        QString taskId;
        QString data;
    };

    explicit ActivityDesk(const QJsonObject& tasksByActivity);

    // Reads `tasksFile` and answers the two actions on the server; nothing (with a warning) when
    // the file cannot be read as a JSON object.
    static std::shared_ptr<ActivityDesk> installOn(SandboxServer& server, const QString& tasksFile);

    Reply answerTasks(const RecordedRequest& request);
    Reply answerDoTask(const RecordedRequest& request);
    QList<Submission> submissions() const;

    // Which tokens' members start with no task done, submitted or judged (none until set).
    void setStartsEmpty(std::function<bool(const QString& token)> startsEmpty);
    // The member's tasks the reviewer turned down ("result" "1" rejected, "3" failed): the
    // home page's activity count.
    int turnedDown(const QString& token);

private:
    mutable QMutex mutex_;                    // guards everything below
    using Tasks = QHash<QString, QJsonArray>; // by activity id
    Tasks& tasksLocked(const QString& token);

    Tasks initial_;
    std::function<bool(const QString& token)> startsEmpty_;
    QHash<QString, Tasks> tasks_; // by token
    QList<Submission> submissions_;
};

} // namespace sandbox
