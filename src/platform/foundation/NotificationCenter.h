#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/foundation/ObserverList.h"

namespace ns {

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Named notifications posted on the main thread. Each observer is tied to a context object and
// removed automatically when that object dies, so a post never reaches a destroyed object.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    void addObserver(QObject* context, const QString& name,
                     std::function<void(const Notification&)> handler);
    void removeObserver(QObject* context, const QString& name = {});
    void postNotificationName(const QString& name, const QVariant& object = {},
                              const QVariantMap& userInfo = {});
    void reset();

private:
    ObserverList<std::function<void(const Notification&)>> observers_;
};

} // namespace ns
