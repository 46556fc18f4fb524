#pragma once

#include <QDateTime>
#include <functional>

class QObject;

namespace ns {

// The wall clock the app reads. Tests may fix it or move it forward.
class Clock {
public:
    static QDateTime now();
    static void setFixed(const QDateTime& when); // null: back to the real clock
    static void advance(qint64 msecs);

    // `moved` runs on the calling thread after every setFixed or advance, while `context` lives:
    // how timers learn that a test stepped time.
    static void addObserver(QObject* context, std::function<void()> moved);
};

} // namespace ns
