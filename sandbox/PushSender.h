#pragma once

#include "sandbox/SandboxServer.h"

#include <QJsonObject>
#include <QString>

namespace sandbox {

// Plays the push service towards a running application: writes messages to the application's
// local push channel (see svc::ScriptedPushClient), one compact JSON object per line.
class PushSender {
public:
    explicit PushSender(QString channelName) : channel_(std::move(channelName)) {}

    // Delivers a push payload ({"aps":{"alert":...},"title":...,"activity":...}).
    bool push(const QJsonObject& payload) const;
    // Plays the push service's log-in of the client with this registration id.
    bool logIn(const QString& registrationId) const;
    // Writes one channel message; false when the application is not listening.
    bool send(const QJsonObject& message) const;

    // Lets a person or script drive pushes through the sandbox: POST <path> with a channel
    // message as body ({"push":{...}} or {"login":"..."}) is forwarded to the channel; 200 when
    // written, 400 for another body, 503 when no application listens.
    static void installOn(SandboxServer& server, const QString& channelName,
                          const QString& path = QStringLiteral("/sandbox/push"));

private:
    QString channel_;
};

} // namespace sandbox
