#include "home/ScanButton.h"

namespace {
// The picture is 15 wide but centred as if it were 13, a point right of the middle.
constexpr double kCentringWidth = 13;
constexpr double kImageSide = 15;
constexpr double kImageTop = 10;
constexpr double kTitleTop = 26;
} // namespace

ScanButton::ScanButton(const ui::Rect& frame) : NoHighLightedButton(frame) {}

ui::Rect ScanButton::imageRectForContentRect(const ui::Rect&) const {
    return {(frame().width() - kCentringWidth) / 2, kImageTop, kImageSide, kImageSide};
}

ui::Rect ScanButton::titleRectForContentRect(const ui::Rect&) const {
    return {0, kTitleTop, frame().width(), frame().height() / 2};
}
