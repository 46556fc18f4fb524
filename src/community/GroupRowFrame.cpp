/*
 * Computes the shared card's rectangles for subclasses. openCard comes first, for the top line and
 * the mark. closeCard follows, and its content bottom sets the bottom line, the down view's height
 * and the row's height.
 */
#include "community/GroupRowFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {
constexpr double kHairLine = 0.5;
constexpr double kMarkFromRight = 25;
constexpr double kMarkWidth = 10;
constexpr double kMarkHeight = 17;
} // namespace

double GroupRowFrame::screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

ui::Size GroupRowFrame::measure(const QString& text, const ui::Font& font, double maxWidth,
                                double maxHeight) {
    return ui::boundingRectWithSize(text, {maxWidth, maxHeight}, font).size;
}

void GroupRowFrame::openCard(double width, double markY) {
    topSepLineLabelF_ = {0, Band, width, kHairLine};
    // The 10 by 17 mark starts 25 from the right, so at width 375 it spans x 350 to 360.
    disclosureIndicatorF_ = {width - kMarkFromRight, markY, kMarkWidth, kMarkHeight};
}

void GroupRowFrame::closeCard(double width, double contentBottom) {
    downSepLineLabelF_ = {0, contentBottom + Margin, width, kHairLine};
    downViewF_ = {0, Band, width, downSepLineLabelF_.maxY()};
    // With contentBottom 50, the line sits at 65, the down view is 65.5 high from y 15, and the
    // row is 80.5 high.
    cellHeight_ = downViewF_.maxY();
}
