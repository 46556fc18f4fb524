/*
 * Implements the scripted push client. Each service call is recorded with its arguments as
 * strings. Log-ins and pushes come from logIn() and deliver(), or from lines read off a local
 * channel opened by listen(). readMessage() parses each line and dispatches to those same two
 * methods, so channel-driven and test-driven events behave alike.
 */
#include "platform/services/ScriptedPushClient.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"

#include "platform/io/IoLoader.h"
#include "platform/io/LocalInterface.h"

#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPush, "pollmint.push")

namespace svc {

namespace {

// 64 KiB, handed to the local channel together with the line callback.
constexpr qsizetype kMaxMessageBytes = 64 * 1024;

QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

ScriptedPushClient::ScriptedPushClient() = default;

ScriptedPushClient::~ScriptedPushClient() = default;

void ScriptedPushClient::registerForRemoteNotifications(int types) {
    record(QStringLiteral("registerForRemoteNotifications"), {QString::number(types)});
}

void ScriptedPushClient::setupWithLaunchOptions(const QJsonObject& launchOptions) {
    record(QStringLiteral("setupWithLaunchOptions"), {compact(launchOptions)});
}

void ScriptedPushClient::registerDeviceToken(const QByteArray& deviceToken) {
    // The token is recorded as hex text, so any bytes fit in the string log.
    record(QStringLiteral("registerDeviceToken"), {QString::fromLatin1(deviceToken.toHex())});
}

void ScriptedPushClient::handleRemoteNotification(const QJsonObject& payload) {
    record(QStringLiteral("handleRemoteNotification"), {compact(payload)});
}

void ScriptedPushClient::setBadge(int value) {
    record(QStringLiteral("setBadge"), {QString::number(value)});
    badge_ = value;
}

void ScriptedPushClient::resetBadge() {
    record(QStringLiteral("resetBadge"));
    badge_ = 0;
}

void ScriptedPushClient::setReceiver(Receiver receiver) {
    record(QStringLiteral("setReceiver"));
    receiver_ = std::move(receiver);
}

void ScriptedPushClient::logIn(const QString& registrationId) {
    registrationId_ = registrationId;
    ns::NotificationCenter::defaultCenter().postNotificationName(NetworkDidLoginNotification);
}

void ScriptedPushClient::deliver(const QJsonObject& payload) {
    if (receiver_)
        receiver_(payload);
    else
        launchNotification_ = payload;
}

QString ScriptedPushClient::defaultChannelName() {
    return ns::Settings::value(QStringLiteral("push_channel"), QStringLiteral("pollmint-push"));
}

bool ScriptedPushClient::listen(const QString& channelName) {
    // Drops any earlier channel first, so a failed listen leaves no channel and an empty
    // channelName().
    channel_.reset();
    io::LocalProvider* module = io::local();
    if (module)
        channel_.reset(module->listenLocal(
            channelName, [this](const QByteArray& line) { readMessage(line); }, kMaxMessageBytes));
    if (!channel_) {
        qCWarning(lcPush) << "cannot open the push channel" << channelName;
        return false;
    }
    return true;
}

QString ScriptedPushClient::channelName() const {
    return channel_ ? channel_->name() : QString();
}

void ScriptedPushClient::readMessage(const QByteArray& line) {
    // Text that is not a JSON object gives an empty object and falls through to the not-understood
    // branch. A message with both keys is taken as a log-in.
    const QJsonObject message = QJsonDocument::fromJson(line).object();
    if (message.value(u"login").isString())
        logIn(message.value(u"login").toString());
    else if (message.value(u"push").isObject())
        deliver(message.value(u"push").toObject());
    else
        qCInfo(lcPush) << "push channel: message not understood";
}

} // namespace svc
