/*
 * Times how long a child process takes to end after it writes a marker line. The first wait reads
 * whole lines, adding each to `said` and stopping at the marker. The timer starts only after that,
 * so the result covers the ending alone.
 */
#include "support/ChildGoing.h"

#include "support/TestEnvironment.h"

#include <QElapsedTimer>

namespace support {

qint64 msFromLineToEnd(QProcess& child, const QByteArray& line, int timeoutMs, QByteArray& said,
                       std::source_location where) {
    const bool told = waitUntil(
        [&] {
            while (child.canReadLine()) {
                const QByteArray next = child.readLine();
                said += next;
                // readLine keeps the trailing newline, so `line` must include it to match.
                if (next == line)
                    return true;
            }
            return false;
        },
        timeoutMs, where);
    if (!told)
        return -1;
    QElapsedTimer going;
    going.start();
    if (!waitUntil([&] { return child.state() == QProcess::NotRunning; }, timeoutMs, where))
        return -1;
    return going.elapsed();
}

} // namespace support
