#include "platform/foundation/Clock.h"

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
    std::lock_guard lock(gMutex);
    gOffsetMs += msecs;
}

} // namespace ns
