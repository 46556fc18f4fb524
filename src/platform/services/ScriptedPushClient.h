#pragma once

#include "platform/services/CallRecorder.h"
#include "platform/services/PushClient.h"

#include <QJsonObject>
#include <memory>

namespace io {
class LocalChannel;
}

namespace svc {

// The push client of this system: no outside service answers it. It records every call and is
// driven by tests and the sandbox: logIn() plays the service's log-in, deliver() a push.
//
// A local channel lets another process drive a running application: listen() opens a local
// socket (owner-only) that takes one compact JSON message per line, {"login":"<registration
// id>"} or {"push":{...payload...}}.
class ScriptedPushClient : public PushClient, public CallRecorder {
public:
    ScriptedPushClient();
    ~ScriptedPushClient() override;

    void registerForRemoteNotifications(int types) override;
    void setupWithLaunchOptions(const QJsonObject& launchOptions) override;
    void registerDeviceToken(const QByteArray& deviceToken) override;
    void handleRemoteNotification(const QJsonObject& payload) override;
    QString registrationID() const override { return registrationId_; }
    void setBadge(int value) override;
    void resetBadge() override;
    void setReceiver(Receiver receiver) override;
    QJsonObject launchNotification() const override { return launchNotification_; }

    // Plays the service's log-in: keeps the id and posts NetworkDidLoginNotification.
    void logIn(const QString& registrationId);
    // Hands the push to the receiver at once, or keeps it as the launching push when there is
    // none yet.
    void deliver(const QJsonObject& payload);
    int badge() const { return badge_; }

    // The channel name the application listens on: the setting "push_channel", by default
    // "pollmint-push" (the sandbox's default too).
    static QString defaultChannelName();
    bool listen(const QString& channelName);
    QString channelName() const;

private:
    void readMessage(const QByteArray& line);

    QString registrationId_;
    Receiver receiver_;
    QJsonObject launchNotification_;
    int badge_ = 0;
    std::unique_ptr<io::LocalChannel> channel_;
};

} // namespace svc
