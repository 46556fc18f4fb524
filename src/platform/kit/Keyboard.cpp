/*
 * Keeps the emulated keyboard's frame in one function-local static and posts a notification on the
 * default centre whenever show or hide changes it; reset clears it without posting.
 */
#include "platform/kit/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Screen.h"

#include <QRectF>

namespace kit {

namespace {
ui::Rect& current() {
    static ui::Rect frame;
    return frame;
}
} // namespace

void Keyboard::show(double height) {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // The frame spans the screen's width at its bottom: on a 320 by 640 screen with the default
    // 216, it is {0, 424, 320, 216}.
    current() = {0, screen.height() - height, screen.width(), height};
    ns::NotificationCenter::defaultCenter().postNotificationName(
        WillShowNotification, {}, {{QStringLiteral("frame"), current().toQRectF()}});
}

void Keyboard::hide() {
    const ui::Rect was = current();
    // The hide notification carries the frame from before clearing, so observers learn where the
    // keyboard was.
    current() = {};
    ns::NotificationCenter::defaultCenter().postNotificationName(
        WillHideNotification, {}, {{QStringLiteral("frame"), was.toQRectF()}});
}

bool Keyboard::isShown() {
    return !current().isEmpty();
}

ui::Rect Keyboard::frame() {
    return current();
}

void Keyboard::reset() {
    current() = {};
}

} // namespace kit
