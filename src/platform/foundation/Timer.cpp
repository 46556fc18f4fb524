/*
 * Runs callbacks on ns::Clock time: each timer re-arms its own single-shot QTimer after firing,
 * and a registry of weak pointers lets fireDueTimers() fire every due timer when the clock is
 * stepped.
 */
#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"

#include <QTimer>
#include <algorithm>
#include <vector>

namespace ns {

namespace {

std::vector<QPointer<Timer>>& liveTimers() {
    static std::vector<QPointer<Timer>> timers;
    return timers;
}

qint64 clockMs() {
    return Clock::now().toMSecsSinceEpoch();
}

} // namespace

Timer* Timer::scheduledTimer(double interval, bool repeats, QObject* context,
                             std::function<void()> block) {
    // Seconds are rounded to milliseconds and kept at least 1: 0.25 gives 250, and 0.0004 gives 1.
    const auto ms = std::max<qint64>(1, static_cast<qint64>(interval * 1000.0 + 0.5));
    return new Timer(ms, repeats, context, std::move(block));
}

Timer::Timer(qint64 intervalMs, bool repeats, QObject* context, std::function<void()> block)
    : QObject(context), intervalMs_(intervalMs), repeats_(repeats),
      nextFireMs_(clockMs() + intervalMs), block_(std::move(block)) {
    realTimer_ = new QTimer(this);
    realTimer_->setSingleShot(true);
    realTimer_->setTimerType(Qt::PreciseTimer);
    connect(realTimer_, &QTimer::timeout, this, [this] {
        if (fireWhileDue())
            armRealTimer();
    });
    // Entries of destroyed or invalid timers are pruned in fireDueTimers().
    liveTimers().push_back(this);
    armRealTimer();
}

Timer::~Timer() {
    valid_ = false;
}

void Timer::invalidate() {
    valid_ = false;
    block_ = nullptr;
    realTimer_->stop();
}

void Timer::armRealTimer() {
    if (!valid_)
        return;
    // A fixed clock never reaches the next tick by itself: the real timer then only looks again
    // after one interval, and Clock::advance does the firing.
    const qint64 wait = nextFireMs_ - clockMs();
    // For a 1000 ms interval due in 300 ms the wait is 300; an overdue timer waits 1 ms.
    realTimer_->start(int(std::clamp<qint64>(wait, 1, intervalMs_)));
}

bool Timer::fireWhileDue() {
    QPointer<Timer> guard(this);
    // Catches up: after the clock jumps 2500 ms on a repeating 1000 ms timer, it fires twice here.
    while (guard && valid_ && nextFireMs_ <= clockMs()) {
        // Advanced before the block runs, so a block that steps the clock again does not fire this
        // tick a second time.
        nextFireMs_ += intervalMs_;
        if (!repeats_)
            valid_ = false;
        auto block = block_; // the block may invalidate or destroy the timer
        if (block)
            block();
        if (guard && !repeats_)
            invalidate();
    }
    return guard && valid_;
}

void Timer::fireDueTimers() {
    auto& timers = liveTimers();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [](const QPointer<Timer>& t) { return !t || !t->valid_; }),
                 timers.end());
    // A copy is walked because blocks may schedule or destroy timers, which changes the registry.
    const std::vector<QPointer<Timer>> snapshot = timers;
    for (const auto& timer : snapshot)
        if (timer && timer->fireWhileDue())
            timer->armRealTimer();
}

} // namespace ns
