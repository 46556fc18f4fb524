#pragma once

#include <QByteArray>
#include <QProcess>
#include <source_location>

namespace support {

// Waits until `child` writes the line `line` on its standard output, then until it ends, each
// wait within the scaled `timeoutMs`: the milliseconds from the line to the end, or -1 when a
// wait gave up. What it wrote up to the line is added to `said`. The tests that run their own
// binary as a child time its going with it.
qint64 msFromLineToEnd(QProcess& child, const QByteArray& line, int timeoutMs, QByteArray& said,
                       std::source_location where = std::source_location::current());

} // namespace support
