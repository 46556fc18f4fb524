#include "platform/foundation/Clock.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Timer.h"

#include <atomic>
#include <mutex>

namespace ns {

namespace {
std::mutex gMutex;
QDateTime gFixed;
qint64 gOffsetMs = 0;
} // namespace

QDateTime Clock::now() {
    std::lock_guard lock(gMutex);
    const QDateTime base = gFixed.isValid() ? gFixed : QDateTime::currentDateTime();
    return base.addMSecs(gOffsetMs);
}

void Clock::setFixed(const QDateTime& when) {
    std::lock_guard lock(gMutex);
    gFixed = when;
    gOffsetMs = 0;
}

void Clock::advance(qint64 msecs) {
    {
        std::lock_guard lock(gMutex);
        gOffsetMs += msecs;
    }
    // Timers live on the main thread; a step taken elsewhere reaches them when they look again.
    if (Dispatch::isMainThread())
        Timer::fireDueTimers();
}

} // namespace ns
