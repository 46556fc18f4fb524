/*
 * Keeps one copy of the demo task lists per log-in token and answers the two task actions from
 * that copy under one mutex. The copy is made the first time a request names the token, from the
 * file's lists. tasksLocked is the only place a copy is made, so each public method reaches the
 * per-token state through it and must already hold mutex_. A submission rewrites one task inside
 * the caller's copy and appends to a shared submission log. turnedDown reads the same copy back.
 */
#include "sandbox/ActivityDesk.h"

#include <QFile>
#include <QJsonDocument>
#include <QMutexLocker>

namespace sandbox {

// Each value is taken as an array; a value that is not one becomes an empty array, which
// answerTasks then reports as code 2.
ActivityDesk::ActivityDesk(const QJsonObject& tasksByActivity) {
    for (auto it = tasksByActivity.begin(); it != tasksByActivity.end(); ++it)
        initial_.insert(it.key(), it.value().toArray());
}

ActivityDesk::Tasks& ActivityDesk::tasksLocked(const QString& token) {
    auto found = tasks_.find(token);
    if (found != tasks_.end())
        return *found;
    // The copy is taken from initial_ each time, so a token's later changes never reach initial_
    // or any other token's lists.
    Tasks tasks = initial_;
    // startsEmpty_ is consulted only once per token, when its copy is made; setting it later
    // leaves copies already made as they were.
    if (startsEmpty_ && startsEmpty_(token)) {
        for (QJsonArray& activity : tasks) {
            for (qsizetype i = 0; i < activity.size(); ++i) {
                QJsonObject task = activity.at(i).toObject();
                task.insert(QStringLiteral("result"), QStringLiteral("0"));
                task.insert(QStringLiteral("audit"), QString());
                task.insert(QStringLiteral("data"), QString());
                activity.replace(i, task);
            }
        }
    }
    // The returned reference points into tasks_, so callers use it only while they still hold
    // mutex_.
    return *tasks_.insert(token, tasks);
}

void ActivityDesk::setStartsEmpty(std::function<bool(const QString& token)> startsEmpty) {
    QMutexLocker lock(&mutex_);
    startsEmpty_ = std::move(startsEmpty);
}

int ActivityDesk::turnedDown(const QString& token) {
    QMutexLocker lock(&mutex_);
    int count = 0;
    for (const QJsonArray& activity : tasksLocked(token))
        for (const QJsonValue& task : activity) {
            const QString result = task.toObject().value(QStringLiteral("result")).toString();
            // The bool adds 1 per match; any other result, including a missing one read as empty
            // text, adds nothing.
            count += result == u"1" || result == u"3";
        }
    return count;
}

std::shared_ptr<ActivityDesk> ActivityDesk::installOn(SandboxServer& server,
                                                      const QString& tasksFile) {
    QFile file(tasksFile);
    // An unreadable file and text that is not JSON both leave a document that is not an object, so
    // both take the warning path.
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    if (!document.isObject()) {
        qWarning("sandbox: no activity tasks in %s", qPrintable(tasksFile));
        return nullptr;
    }
    // Each of the two handlers holds a shared_ptr, so the desk lives as long as the server keeps
    // them, even if the caller drops the returned pointer.
    auto desk = std::make_shared<ActivityDesk>(document.object());
    server.handle(QStringLiteral("getActivityTasks"),
                  [desk](const RecordedRequest& request) { return desk->answerTasks(request); });
    server.handle(QStringLiteral("doTask"),
                  [desk](const RecordedRequest& request) { return desk->answerDoTask(request); });
    return desk;
}

Reply ActivityDesk::answerTasks(const RecordedRequest& request) {
    QMutexLocker lock(&mutex_);
    const QJsonArray tasks = tasksLocked(request.parameter(QStringLiteral("token")))
                                 .value(request.parameter(QStringLiteral("activityId")));
    if (tasks.isEmpty())
        return Reply::json({{"code", 2}, {"txt", ""}, {"data", QJsonArray()}});
    return Reply::json({{"code", 1}, {"txt", ""}, {"data", tasks}});
}

Reply ActivityDesk::answerDoTask(const RecordedRequest& request) {
    const QString taskId = request.parameter(QStringLiteral("taskId"));
    QMutexLocker lock(&mutex_);
    Tasks& own = tasksLocked(request.parameter(QStringLiteral("token")));
    for (auto it = own.begin(); it != own.end(); ++it) {
        QJsonArray& tasks = it.value();
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            QJsonObject task = tasks.at(i).toObject();
            // Going through QVariant lets a numeric tid in the file match the text taskId, e.g. 7
            // matches "7"; with duplicate tids the first one found in hash order wins.
            if (task.value(QStringLiteral("tid")).toVariant().toString() != taskId)
                continue;
            task.insert(QStringLiteral("result"), QStringLiteral("2"));
            task.insert(QStringLiteral("audit"), QString());
            tasks.replace(i, task);
            // Only accepted submissions are logged, with the raw data parameter; a missing one is
            // logged as empty text.
            submissions_.append({taskId, request.parameter(QStringLiteral("data"))});
            return Reply::json({{"code", 1}, {"txt", "提交成功"}, {"data", QJsonObject()}});
        }
    }
    return Reply::json({{"code", 0}, {"txt", "任务不存在"}, {"data", QJsonObject()}});
}

QList<ActivityDesk::Submission> ActivityDesk::submissions() const {
    QMutexLocker lock(&mutex_);
    return submissions_;
}

} // namespace sandbox
