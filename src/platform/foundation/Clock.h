#pragma once

#include <QDateTime>

namespace ns {

// The wall clock the app reads. Tests may fix it or move it forward; moving it forward on the
// main thread fires the ns::Timer ticks it passes over.
class Clock {
public:
    static QDateTime now();
    static void setFixed(const QDateTime& when); // null: back to the real clock
    static void advance(qint64 msecs);
};

} // namespace ns
