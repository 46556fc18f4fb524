/*
 * Widens the frame it is given by 5 pt on each side and maps the picture and title into that wider
 * area. faceFrame undoes the widening.
 */
#include "home/FuctionButton.h"

namespace {
constexpr double kImageSide = 50;
constexpr double kTitleTop = 55;
constexpr double kTitleOverhang = 5;
constexpr double kTitleHeight = 20;
} // namespace

// A given frame of {24, 30, 50, 75} becomes a button frame of {19, 30, 60, 75}. The image then
// sits at local x 5, exactly over the given frame.
FuctionButton::FuctionButton(const ui::Rect& frame)
    : NoHighLightedButton({frame.x() - kTitleOverhang, frame.y(),
                           frame.width() + 2 * kTitleOverhang, frame.height()}) {}

ui::Rect FuctionButton::faceFrame() const {
    const ui::Rect f = frame();
    return {f.x() + kTitleOverhang, f.y(), f.width() - 2 * kTitleOverhang, f.height()};
}

ui::Rect FuctionButton::imageRectForContentRect(const ui::Rect&) const {
    return {kTitleOverhang, 0, kImageSide, kImageSide};
}

ui::Rect FuctionButton::titleRectForContentRect(const ui::Rect&) const {
    // The title runs across the whole 60-pt width, starting 55 pt down, just under the 50-pt
    // image.
    return {0, kTitleTop, bounds().width(), kTitleHeight};
}
