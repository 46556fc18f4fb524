/*
 * Keeps each member's nickname and avatar changes, plus the feedback list, in one JSON object
 * guarded by a mutex. installOn registers handlers that share one MemberState: the two update
 * actions go through change, "feedback" through recordFeedback, and "myHome" through withChanges.
 * withChanges reads the action's demo file and overwrites fields of its "data" with the member's
 * changes. With a state file set, every change rewrites the whole file, and the constructor reads
 * it once at start.
 */
#include "sandbox/MemberState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace sandbox {

namespace {

const QString kMembers = QStringLiteral("members");

} // namespace

std::shared_ptr<MemberState> MemberState::installOn(SandboxServer& server, const QString& dataDir,
                                                    const QString& stateFile) {
    auto member = std::make_shared<MemberState>(dataDir, stateFile);
    server.handle(QStringLiteral("updateNickname"), [member](const RecordedRequest& request) {
        return member->change(
            request.parameter(QStringLiteral("token")), QStringLiteral("nickname"),
            request.parameter(QStringLiteral("nickname")), QStringLiteral("修改成功"));
    });
    server.handle(QStringLiteral("updateAvatar"), [member](const RecordedRequest& request) {
        return member->change(request.parameter(QStringLiteral("token")), QStringLiteral("avatar"),
                              request.parameter(QStringLiteral("avatar")),
                              QStringLiteral("更新成功"));
    });
    server.handle(QStringLiteral("feedback"), [member](const RecordedRequest& request) {
        return member->recordFeedback(request);
    });
    // "getBasic" belongs to the demo accounts (bindings), which lay these changes over it.
    server.handle(QStringLiteral("myHome"), [member](const RecordedRequest& request) {
        return member->withChanges(QStringLiteral("myHome"),
                                   request.parameter(QStringLiteral("token")));
    });
    return member;
}

MemberState::MemberState(QString dataDir, QString stateFile)
    : dataDir_(std::move(dataDir)), stateFile_(std::move(stateFile)) {
    // With no state file the state starts empty. A missing file or invalid JSON also leaves it
    // empty, because a failed parse gives an empty object.
    if (stateFile_.isEmpty())
        return;
    QFile file(stateFile_);
    if (file.open(QIODevice::ReadOnly))
        state_ = QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject MemberState::state() const {
    QMutexLocker lock(&mutex_);
    return state_;
}

QJsonObject MemberState::changes(const QString& token) const {
    QMutexLocker lock(&mutex_);
    return state_.value(kMembers).toObject().value(token).toObject();
}

// The caller must hold mutex_. QSaveFile writes to a temporary file and swaps it in on commit, so
// the old state file is never half overwritten. If opening fails, the save is silently skipped.
void MemberState::saveLocked() {
    if (stateFile_.isEmpty())
        return;
    QSaveFile file(stateFile_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(state_).toJson());
        file.commit();
    }
}

// A missing demo file gives an empty object, not an error.
QJsonObject MemberState::demo(const QString& action) const {
    QFile file(dataDir_ + QLatin1Char('/') + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

Reply MemberState::change(const QString& token, const QString& field, const QString& value,
                          const QString& txt) {
    // Both checks run before the lock is taken, so a refused change never touches the state.
    if (token.isEmpty())
        return Reply::json({{"code", -1}, {"txt", QStringLiteral("请先登录")}});
    if (value.trimmed().isEmpty())
        return Reply::json({{"code", 0}, {"txt", QStringLiteral("参数错误")}});
    QMutexLocker lock(&mutex_);
    // QJsonObject values are copies, so each nesting level is rebuilt and inserted back. For
    // example, token "t1" with nickname "Ann" gives {"members":{"t1":{"nickname":"Ann"}}}, and a
    // later avatar change keeps the nickname.
    QJsonObject members = state_.value(kMembers).toObject();
    QJsonObject changed = members.value(token).toObject();
    changed.insert(field, value);
    members.insert(token, changed);
    state_.insert(kMembers, members);
    saveLocked();
    return Reply::json({{"code", 1}, {"txt", txt}});
}

Reply MemberState::recordFeedback(const RecordedRequest& request) {
    {
        QMutexLocker lock(&mutex_);
        QJsonArray feedback = state_.value(QStringLiteral("feedback")).toArray();
        feedback.append(QJsonObject{{"title", request.parameter(QStringLiteral("title"))},
                                    {"content", request.parameter(QStringLiteral("content"))}});
        state_.insert(QStringLiteral("feedback"), feedback);
        saveLocked();
    }
    QJsonObject reply = demo(QStringLiteral("feedback"));
    // With no demo file, or an empty one, a built-in thank-you reply is sent instead.
    if (reply.isEmpty())
        reply = {{"code", 1}, {"txt", QStringLiteral("感谢您的反馈")}};
    return Reply::json(reply);
}

// Changed fields replace same-named keys in "data" and other keys stay. A reply without "data"
// gains one holding only the changes. changes() takes mutex_ itself, so this must not be called
// with the lock already held.
QJsonObject MemberState::laidOver(QJsonObject reply, const QString& token) const {
    QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QJsonObject changed = changes(token);
    for (auto it = changed.begin(); it != changed.end(); ++it)
        data.insert(it.key(), it.value());
    reply.insert(QStringLiteral("data"), data);
    return reply;
}

Reply MemberState::withChanges(const QString& action, const QString& token) const {
    return Reply::json(laidOver(demo(action), token));
}

} // namespace sandbox
