/*
 * Ignores the content rectangle it is given. The 13 x 11 image is centred across at y 14 (x 21 in
 * a 55-wide button). The title spans the full width from y 24 and is half the button's height
 * tall.
 */
#include "home/CircleButton.h"

namespace {
constexpr double kImageWidth = 13;
constexpr double kImageHeight = 11;
constexpr double kImageTop = 14;
constexpr double kTitleTop = 24;
} // namespace

CircleButton::CircleButton(const ui::Rect& frame) : Button(frame) {}

ui::Rect CircleButton::imageRectForContentRect(const ui::Rect&) const {
    return {(frame().width() - kImageWidth) / 2, kImageTop, kImageWidth, kImageHeight};
}

ui::Rect CircleButton::titleRectForContentRect(const ui::Rect&) const {
    return {0, kTitleTop, frame().width(), frame().height() / 2};
}
