#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace support {

// Runs a test in a given local time zone (POSIX TZ text) and restores the previous one.
class LocalZone {
public:
    explicit LocalZone(const char* tz)
        : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~LocalZone() {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    QByteArray saved_;
    bool had_;
};

} // namespace support
