#pragma once

#include <QObject>
#include <functional>

class QTimer;

namespace ns {

// A main-thread timer measured on ns::Clock: it fires each time `interval` seconds of clock time
// have passed since it was scheduled (or last fired). With the real clock it waits in real time;
// with a fixed clock it fires only when the clock is moved forward (Clock::advance fires every
// tick that the step passed over, in order, before it returns), so tests step countdowns
// without waiting. It stops when invalidated, when it is destroyed, or when its context dies.
class Timer : public QObject {
    Q_OBJECT

public:
    // A timer made and started on the main thread; owned by `context` (which must not be null).
    static Timer* scheduledTimer(double interval, bool repeats, QObject* context,
                                 std::function<void()> block);
    ~Timer() override;

    void invalidate();
    bool isValid() const { return valid_; }
    double timeInterval() const { return intervalMs_ / 1000.0; }

    // Fires every live timer whose time has come on the clock; Clock::advance calls it.
    static void fireDueTimers();

private:
    Timer(qint64 intervalMs, bool repeats, QObject* context, std::function<void()> block);
    void armRealTimer();
    // Fires while due; answers false once the timer was invalidated or destroyed meanwhile.
    bool fireWhileDue();

    qint64 intervalMs_;
    bool repeats_;
    bool valid_ = true;
    qint64 nextFireMs_ = 0; // on the clock, in ms since the epoch
    std::function<void()> block_;
    QTimer* realTimer_ = nullptr;
};

} // namespace ns
