#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

namespace svc {

// The push-notification service's client. Pushes reach the application through it: the
// application installs a receiver, which runs on the main thread for every push delivered while
// it runs; a push that arrives before any receiver is installed is the one that launched the
// application (launchNotification). When the client has logged in to its service it posts
// NetworkDidLoginNotification on the default notification centre; registrationID() is then
// known. Main thread only.
class PushClient {
public:
    // Remote notification types of registerForRemoteNotifications, combined as a mask.
    enum Type { Badge = 1, Sound = 2, Alert = 4 };
    static inline const QString NetworkDidLoginNotification =
        QStringLiteral("PushClientNetworkDidLogin");
    using Receiver = std::function<void(const QJsonObject& payload)>;

    virtual ~PushClient() = default;

    // The installed client; a ScriptedPushClient until one is installed.
    static PushClient& shared();
    // Replaces the process-wide client; nullptr makes a fresh default on next use.
    static void install(std::shared_ptr<PushClient> client);

    virtual void registerForRemoteNotifications(int types) = 0;
    virtual void setupWithLaunchOptions(const QJsonObject& launchOptions) = 0;
    virtual void registerDeviceToken(const QByteArray& deviceToken) = 0;
    // Hands a received push to the service (its own statistics).
    virtual void handleRemoteNotification(const QJsonObject& payload) = 0;
    // Empty until the client has logged in to its service.
    virtual QString registrationID() const = 0;
    virtual void setBadge(int value) = 0;
    virtual void resetBadge() = 0;

    virtual void setReceiver(Receiver receiver) = 0;
    // The push that launched the application, or an empty object.
    virtual QJsonObject launchNotification() const = 0;
};

} // namespace svc
