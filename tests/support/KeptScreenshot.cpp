/*
 * Forwards to the driver, so callers need only a forward declaration.
 */
#include "support/KeptScreenshot.h"

#include "support/ScreenDriver.h"

namespace support {

QImage keepScreenshot(const ScreenDriver& driver, const QString& name) {
    return driver.keepScreenshot(name);
}

} // namespace support
