/*
 * Routes named notifications through one process-wide center, created on the first call to
 * defaultCenter, to an ObserverList that drops observers whose context is gone. A post builds one
 * Notification from its arguments and hands it to every live observer of that name.
 */
#include "platform/foundation/NotificationCenter.h"

namespace ns {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* context, const QString& name,
                                     std::function<void(const Notification&)> handler) {
    observers_.add(context, name, std::move(handler));
}

void NotificationCenter::removeObserver(QObject* context, const QString& name) {
    observers_.remove(context, name);
}

void NotificationCenter::postNotificationName(const QString& name, const QVariant& object,
                                              const QVariantMap& userInfo) {
    observers_.notify(name, Notification{name, object, userInfo});
}

void NotificationCenter::reset() { observers_.clear(); }

} // namespace ns
