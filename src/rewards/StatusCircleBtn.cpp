/*
 * Places the image and title of the two history-row buttons from their bounds alone, ignoring the
 * content rect passed in.
 */
#include "rewards/StatusCircleBtn.h"

namespace {
constexpr double kBadgeIcon = 18;
constexpr double kShareIcon = 25;
} // namespace

ui::Rect StatusCircleBtn::imageRectForContentRect(const ui::Rect&) const {
    // On a badge 60 points wide, the 18-point icon starts at x 21.
    return {(bounds().width() - kBadgeIcon) / 2, 10, kBadgeIcon, kBadgeIcon};
}

ui::Rect StatusCircleBtn::titleRectForContentRect(const ui::Rect&) const {
    return {0, 24, bounds().width(), bounds().height() / 2};
}

ui::Rect ShareButton::imageRectForContentRect(const ui::Rect&) const {
    return {0, 0, kShareIcon, kShareIcon};
}

ui::Rect ShareButton::titleRectForContentRect(const ui::Rect&) const {
    return {30, 5, bounds().width() - 20, bounds().height() - 10};
}
