#include "platform/foundation/Clock.h"

#include <QObject>
#include <QPointer>
#include <mutex>
#include <utility>
#include <vector>

namespace ns {

namespace {
std::mutex gMutex;
QDateTime gFixed;
qint64 gOffsetMs = 0;

using Observer = std::pair<QPointer<QObject>, std::function<void()>>;
std::vector<Observer> gObservers;

void notifyObservers() {
    std::vector<Observer> observers;
    {
        std::lock_guard lock(gMutex);
        std::erase_if(gObservers, [](const Observer& o) { return o.first.isNull(); });
        observers = gObservers;
    }
    for (const auto& [context, moved] : observers)
        if (context)
            moved();
}
} // namespace

QDateTime Clock::now() {
    std::lock_guard lock(gMutex);
    const QDateTime base = gFixed.isValid() ? gFixed : QDateTime::currentDateTime();
    return base.addMSecs(gOffsetMs);
}

void Clock::setFixed(const QDateTime& when) {
    {
        std::lock_guard lock(gMutex);
        gFixed = when;
        gOffsetMs = 0;
    }
    notifyObservers();
}

void Clock::advance(qint64 msecs) {
    {
        std::lock_guard lock(gMutex);
        gOffsetMs += msecs;
    }
    notifyObservers();
}

void Clock::addObserver(QObject* context, std::function<void()> moved) {
    std::lock_guard lock(gMutex);
    gObservers.emplace_back(context, std::move(moved));
}

} // namespace ns
