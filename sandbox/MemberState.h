#pragma once

#include "sandbox/SandboxServer.h"

#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <memory>

namespace sandbox {

// What each demo member changed, by log-in token: "updateNickname" and "updateAvatar" are kept
// and laid over the member's "myHome" and "getBasic" records; "feedback" is recorded too and
// answered with its demo file's text. The state lives in memory for the run; given a state file
// (JSON, rewritten at each change) it is also read from there at the start and kept there.
class MemberState {
public:
    static std::shared_ptr<MemberState> installOn(SandboxServer& server, const QString& dataDir,
                                                  const QString& stateFile = {});
    MemberState(QString dataDir, QString stateFile = {});

    // {"members": {<token>: {"nickname", "avatar"}}, "feedback": [...]}
    QJsonObject state() const;
    // The nickname and avatar the member of `token` changed (none: an empty object).
    QJsonObject changes(const QString& token) const;
    // The record with the member's changes laid over its "data".
    QJsonObject laidOver(QJsonObject reply, const QString& token) const;
    // The action's demo reply with the member's changes laid over it.
    Reply withChanges(const QString& action, const QString& token) const;

private:
    Reply change(const QString& token, const QString& field, const QString& value,
                 const QString& txt);
    Reply recordFeedback(const RecordedRequest& request);
    QJsonObject demo(const QString& action) const;
    void saveLocked();

    const QString dataDir_;
    const QString stateFile_;
    mutable QMutex mutex_;
    QJsonObject state_;
};

} // namespace sandbox
