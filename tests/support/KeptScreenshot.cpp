#include "support/KeptScreenshot.h"

#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace support {

QImage keepScreenshot(const ScreenDriver& driver, const QString& name) {
    const QString path = testFolder() + QLatin1Char('/') + name;
    if (!driver.saveScreenshot(path))
        return {};
    const QString keep = qEnvironmentVariable("POLLMINT_SCREENS_DIR");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        const QString kept = keep + QLatin1Char('/') + name;
        QFile::remove(kept);
        if (!QFile::copy(path, kept))
            return {};
    }
    return QImage(path);
}

} // namespace support
