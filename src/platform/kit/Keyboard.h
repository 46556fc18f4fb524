#pragma once

#include "platform/ui/Geometry.h"

#include <QString>

namespace kit {

// The on-screen keyboard of the phone, which a desktop does not have: something (a test, or a
// host that emulates one) says when it shows and hides, and the screens that keep fields
// visible follow. Each change is posted on the default notification centre with the keyboard's
// frame in window coordinates under "frame" (a QRectF) in the user info.
class Keyboard {
public:
    static inline const QString WillShowNotification = QStringLiteral("KeyboardWillShow");
    static inline const QString WillHideNotification = QStringLiteral("KeyboardWillHide");
    static constexpr double DefaultHeight = 216;

    // The keyboard rises from the bottom of the screen to `height` points.
    static void show(double height = DefaultHeight);
    static void hide();
    static bool isShown();
    // Its frame in window coordinates; empty when hidden.
    static ui::Rect frame();
    // Forgets the state (between tests).
    static void reset();
};

} // namespace kit
