/*
 * Computes a group card's rectangles once per group and width: the picture across the top, the
 * title and period laid over it, and a row of three counters under it. The getters only return the
 * stored values, and cellHeight is the counters' bottom, so 15 + 150 + 55 = 220 whatever the
 * title's length.
 */
#include "community/DiscussionGroupCellFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <limits>

namespace {
constexpr double kMargin = 15;
constexpr double kPictureHeight = 150;
constexpr double kTitleX = 30;
constexpr double kTitleY = 50;
constexpr double kTimeGap = 5;
constexpr double kTimeHeight = 30;
constexpr double kCounterHeight = 55;
constexpr double kHairLine = 0.5;
} // namespace

double DiscussionGroupCellFrame::screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

ui::Font DiscussionGroupCellFrame::titleFont() {
    return ui::Font::systemFontOfSize(15);
}

void DiscussionGroupCellFrame::setDiscussionGroup(const DiscussionGroup& group, double width) {
    group_ = group;
    const double w = width;
    BGImageViewF_ = {kMargin, kMargin, w - 2 * kMargin, kPictureHeight};

    // The title wraps at the width less 30 on each side, with no height limit; at width 375 it may
    // be up to 315 wide.
    const ui::Rect title = ui::boundingRectWithSize(
        group.subject, {w - 2 * kTitleX, std::numeric_limits<double>::max()}, titleFont());
    titleLabelF_ = {kTitleX, kTitleY, title.width(), title.height()};
    timeLabelF_ = {kTitleX, titleLabelF_.maxY() + kTimeGap, w - 2 * kTitleX, kTimeHeight};

    // Three counters of equal width and two hair lines fill the card's width.
    const double top = BGImageViewF_.maxY();
    // At width 375: u = (375 - 30 - 1) / 3 ≈ 114.67, so the last counter ends at 360, 15 from the
    // right edge.
    const double u = (w - 2 * kMargin - 2 * kHairLine) / 3;
    replyingButtonF_ = {kMargin, top, u, kCounterHeight};
    leftSepLineLabelF_ = {replyingButtonF_.maxX(), top, kHairLine, kCounterHeight};
    askingButtonF_ = {leftSepLineLabelF_.maxX(), top, u, kCounterHeight};
    rightSepLineLabelF_ = {askingButtonF_.maxX(), top, kHairLine, kCounterHeight};
    replyedButtonF_ = {rightSepLineLabelF_.maxX(), top, u, kCounterHeight};
    cellHeight_ = replyedButtonF_.maxY();
}
