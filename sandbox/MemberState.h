#pragma once

#include "sandbox/SandboxServer.h"

#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <memory>

namespace sandbox {

// What the demo member changed: "updateNickname" and "updateAvatar" are recorded in a state file
// of the sandbox's own (JSON, rewritten at each change) and show in the next "myHome", whose
// demo file gives the rest; "feedback" is recorded there too and answered with
// its demo file's text. A missing or unreadable state file is an unchanged member.
class MemberState {
public:
    static std::shared_ptr<MemberState> installOn(SandboxServer& server, const QString& dataDir,
                                                  const QString& stateFile);
    MemberState(QString dataDir, QString stateFile);

    QJsonObject state() const;
    // The action's demo reply with the member's nickname and avatar changes laid over it.
    Reply withChanges(const QString& action);

private:
    Reply change(const QString& field, const QString& value, const QString& txt);
    Reply recordFeedback(const RecordedRequest& request);
    QJsonObject demo(const QString& action) const;
    void save(const QJsonObject& state);

    const QString dataDir_;
    const QString stateFile_;
    mutable QMutex mutex_;
};

} // namespace sandbox
