#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

namespace ns {

// A timer of the main run loop that reads time from ns::Clock: with the real clock it fires as
// its interval passes; when a test fixes the clock it fires only as the test moves time on, once
// for every interval that has passed. It belongs to its context object and stops when that dies.
class Timer : public QObject {
    Q_OBJECT

public:
    // Starts at once; the first firing comes one interval from now.
    static Timer* scheduledTimer(double seconds, bool repeats, std::function<void()> block,
                                 QObject* context);

    // Stops for good; the block is not called again.
    void invalidate();
    bool isValid() const { return valid_; }

private:
    Timer(double seconds, bool repeats, std::function<void()> block, QObject* context);
    void fireDue();
    void scheduleWake();

    qint64 intervalMs_;
    bool repeats_;
    bool valid_ = true;
    QDateTime next_;
    std::function<void()> block_;
    QTimer wake_;
};

} // namespace ns
