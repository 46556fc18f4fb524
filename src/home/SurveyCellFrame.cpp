/*
 * Computes the rectangles every questionnaire row shares. placeTitle sets the top line and the
 * measured title; closeRow, run after a row's own parts, sets the bottom line, the down view and
 * the height.
 */
#include "home/SurveyCellFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kTopLineY = 14;
constexpr double kDownViewY = 15;
constexpr double kTitleY = 13;
constexpr double kTitleWidthReserve = 100;

} // namespace

ui::Font SurveyCellFrame::titleFont() {
    return ui::Font::systemFontOfSize(16);
}

double SurveyCellFrame::screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

ui::Size SurveyCellFrame::measure(const QString& text, const ui::Font& font, double maxWidth) {
    return ui::boundingRectWithSize(text, {maxWidth, 0}, font).size;
}

void SurveyCellFrame::placeTitle(const QString& title, double textX, double width) {
    topSepLineLabelF_ = {0, kTopLineY, width, HairLine};
    // Example: a width of 375 measures the title against at most 275.
    surveyTitleLabelF_ = {{textX, kTitleY},
                          measure(title, titleFont(), width - kTitleWidthReserve)};
}

void SurveyCellFrame::closeRow(double bottomLineY, double width) {
    downSepLineLabelF_ = {0, bottomLineY, width, HairLine};
    // Example: bottomLineY 80 gives a line ending at 80.5 and a down view 81 high from y 15, so
    // cellHeight is 96.
    downViewF_ = {0, kDownViewY, width, downSepLineLabelF_.maxY() + HairLine};
    cellHeight_ = downViewF_.maxY();
}
