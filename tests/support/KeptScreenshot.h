#pragma once

#include <QImage>
#include <QString>

namespace support {

class ScreenDriver;

// Saves what the driver's window shows as <test folder>/<name> and, when POLLMINT_SCREENS_DIR is
// set (for example docs/screens), copies it there for readers. Answers the saved picture, or a
// null image when it could not be written.
QImage keepScreenshot(const ScreenDriver& driver, const QString& name);

} // namespace support
