#pragma once

#include "platform/ui/Geometry.h"

#include <QString>

namespace ui {

// The phone-sized screen the app is laid out for: 320 x 568 points.
class Screen {
public:
    static Screen& mainScreen();
    Rect bounds() const { return {0, 0, 320, 568}; }
    // Pixels per point of the pictures the app carries ("@2x" images).
    double scale() const { return 2.0; }
};

enum class UserInterfaceIdiom { Phone, Pad };

class Device {
public:
    static Device& currentDevice();
    QString model() const { return QStringLiteral("Desktop"); }
    QString systemName() const { return QStringLiteral("Desktop"); }
    QString systemVersion() const { return QStringLiteral("7.1"); }
    UserInterfaceIdiom userInterfaceIdiom() const { return UserInterfaceIdiom::Phone; }
};

} // namespace ui
