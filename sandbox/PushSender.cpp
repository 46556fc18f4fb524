/*
 * Writes channel messages to an application's local socket, one compact JSON line per connection,
 * and exposes that as an HTTP route on the sandbox server. push and logIn wrap their argument in a
 * one-key object and pass it to send, which the route also calls once the body's shape checks out.
 */
#include "sandbox/PushSender.h"

#include <QJsonDocument>
#include <QLocalSocket>

namespace sandbox {

namespace {
constexpr int kChannelWaitMs = 3000;
} // namespace

bool PushSender::push(const QJsonObject& payload) const {
    return send({{QStringLiteral("push"), payload}});
}

bool PushSender::logIn(const QString& registrationId) const {
    return send({{QStringLiteral("login"), registrationId}});
}

bool PushSender::send(const QJsonObject& message) const {
    QLocalSocket socket;
    socket.connectToServer(channel_);
    // The connection and the write each wait up to kChannelWaitMs; an absent channel returns false
    // before anything is written.
    if (!socket.waitForConnected(kChannelWaitMs))
        return false;
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    const bool written = socket.waitForBytesWritten(kChannelWaitMs);
    socket.disconnectFromServer();
    return written;
}

void PushSender::installOn(SandboxServer& server, const QString& channelName, const QString& path) {
    server.addRoute("POST", path, [channelName](const RecordedRequest& request) {
        const QJsonObject message = QJsonDocument::fromJson(request.body).object();
        // Only a body with exactly one key is forwarded: {"push":{...},"login":"x"} has size 2 and
        // gets 400.
        const bool understood =
            (message.value(u"push").isObject() || message.value(u"login").isString()) &&
            message.size() == 1;
        if (!understood)
            return Reply::text(400,
                               QStringLiteral("expected {\"push\":{...}} or {\"login\":\"...\"}"));
        if (!PushSender(channelName).send(message))
            return Reply::text(503, QStringLiteral("no application listens on ") + channelName);
        return Reply::text(200, QStringLiteral("sent"));
    });
}

} // namespace sandbox
