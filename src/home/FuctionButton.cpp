#include "home/FuctionButton.h"

namespace {
constexpr double kImageSide = 50;
constexpr double kTitleTop = 55;
constexpr double kTitleOverhang = 5;
constexpr double kTitleHeight = 20;
} // namespace

FuctionButton::FuctionButton(const ui::Rect& frame) : NoHighLightedButton(frame) {}

ui::Rect FuctionButton::imageRectForContentRect(const ui::Rect&) const {
    return {0, 0, kImageSide, kImageSide};
}

ui::Rect FuctionButton::titleRectForContentRect(const ui::Rect&) const {
    return {-kTitleOverhang, kTitleTop, bounds().width() + 2 * kTitleOverhang, kTitleHeight};
}
