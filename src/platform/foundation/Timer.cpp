#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"

#include <QPointer>
#include <algorithm>

namespace ns {

Timer* Timer::scheduledTimer(double seconds, bool repeats, std::function<void()> block,
                             QObject* context) {
    return new Timer(seconds, repeats, std::move(block), context);
}

Timer::Timer(double seconds, bool repeats, std::function<void()> block, QObject* context)
    : QObject(context), intervalMs_(std::max<qint64>(1, qint64(seconds * 1000.0 + 0.5))),
      repeats_(repeats), next_(Clock::now().addMSecs(intervalMs_)), block_(std::move(block)) {
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &Timer::fireDue);
    Clock::addObserver(this, [this] { fireDue(); });
    scheduleWake();
}

void Timer::invalidate() {
    valid_ = false;
    wake_.stop();
}

void Timer::fireDue() {
    // The block may invalidate this timer or delete its context (and so this timer).
    QPointer<Timer> alive(this);
    while (alive && valid_ && Clock::now() >= next_) {
        if (repeats_)
            next_ = next_.addMSecs(intervalMs_);
        else
            valid_ = false;
        if (block_)
            block_();
    }
    if (alive)
        scheduleWake();
}

void Timer::scheduleWake() {
    if (!valid_)
        return;
    wake_.start(int(std::clamp<qint64>(Clock::now().msecsTo(next_), 0, intervalMs_)));
}

} // namespace ns
