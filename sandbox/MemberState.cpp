#include "sandbox/MemberState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace sandbox {

std::shared_ptr<MemberState> MemberState::installOn(SandboxServer& server, const QString& dataDir,
                                                    const QString& stateFile) {
    auto member = std::make_shared<MemberState>(dataDir, stateFile);
    server.handle(QStringLiteral("updateNickname"), [member](const RecordedRequest& request) {
        return member->change(QStringLiteral("nickname"),
                              request.parameter(QStringLiteral("nickname")),
                              QStringLiteral("修改成功"));
    });
    server.handle(QStringLiteral("updateAvatar"), [member](const RecordedRequest& request) {
        return member->change(QStringLiteral("avatar"), request.parameter(QStringLiteral("avatar")),
                              QStringLiteral("更新成功"));
    });
    server.handle(QStringLiteral("feedback"), [member](const RecordedRequest& request) {
        return member->recordFeedback(request);
    });
    // "getBasic" belongs to the demo accounts (bindings); the changes show in "myHome".
    server.handle(QStringLiteral("myHome"),
                  [member](const RecordedRequest&) { return member->withChanges(QStringLiteral("myHome")); });
    return member;
}

MemberState::MemberState(QString dataDir, QString stateFile)
    : dataDir_(std::move(dataDir)), stateFile_(std::move(stateFile)) {}

QJsonObject MemberState::state() const {
    QMutexLocker lock(&mutex_);
    QFile file(stateFile_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void MemberState::save(const QJsonObject& state) {
    QMutexLocker lock(&mutex_);
    QSaveFile file(stateFile_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(state).toJson());
        file.commit();
    }
}

QJsonObject MemberState::demo(const QString& action) const {
    QFile file(dataDir_ + QLatin1Char('/') + action + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

Reply MemberState::change(const QString& field, const QString& value, const QString& txt) {
    if (value.trimmed().isEmpty())
        return Reply::json({{"code", 0}, {"txt", QStringLiteral("参数错误")}});
    QJsonObject changed = state();
    changed.insert(field, value);
    save(changed);
    return Reply::json({{"code", 1}, {"txt", txt}});
}

Reply MemberState::recordFeedback(const RecordedRequest& request) {
    QJsonObject changed = state();
    QJsonArray feedback = changed.value(QStringLiteral("feedback")).toArray();
    feedback.append(QJsonObject{{"title", request.parameter(QStringLiteral("title"))},
                                {"content", request.parameter(QStringLiteral("content"))}});
    changed.insert(QStringLiteral("feedback"), feedback);
    save(changed);
    QJsonObject reply = demo(QStringLiteral("feedback"));
    if (reply.isEmpty())
        reply = {{"code", 1}, {"txt", QStringLiteral("感谢您的反馈")}};
    return Reply::json(reply);
}

Reply MemberState::withChanges(const QString& action) {
    QJsonObject reply = demo(action);
    QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QJsonObject changed = state();
    for (const QString& field : {QStringLiteral("nickname"), QStringLiteral("avatar")})
        if (changed.contains(field))
            data.insert(field, changed.value(field));
    reply.insert(QStringLiteral("data"), data);
    return Reply::json(reply);
}

} // namespace sandbox
