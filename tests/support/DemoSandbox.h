#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

// The sandbox program as `scripts/run` starts it: demo data, the members' state kept for this
// run only and a push channel of its own, on an ephemeral port. While it stands, the app's
// hosts point at it; a test reads the line the program logs for each request it answered.
class DemoSandbox {
public:
    DemoSandbox();
    ~DemoSandbox();
    DemoSandbox(const DemoSandbox&) = delete;
    DemoSandbox& operator=(const DemoSandbox&) = delete;

    // Whether the program listens (false with its output in `log()` when it did not start).
    bool isRunning() const { return !root_.isEmpty(); }
    QString rootUrl() const { return root_; }
    // Every line the program printed so far.
    QStringList log() const;
    // The request lines ("POST <action> -> <status>") whose status is no success (2xx).
    QStringList failedRequests() const;

private:
    QProcess process_;
    QByteArray output_;
    QString root_;
};

} // namespace support
