/*
 * Lays out a coin-record row: the remark on top, then the date on the left with the amount and
 * coin icon right-aligned on the same line, then a separator whose bottom plus one is the row
 * height.
 */
#include "rewards/GoldIconDetailCellFrame.h"

#include "platform/ui/Text.h"

namespace {

constexpr double kMargin = 15;
constexpr double kRemarkReserve = 100;
constexpr double kIconWidth = 13;
constexpr double kIconHeight = 11;

ui::Size measure(const QString& text, const ui::Font& font, double width) {
    return ui::boundingRectWithSize(text, {width, 0}, font).size;
}

} // namespace

ui::Font GoldIconDetailCellFrame::remarkFont() {
    return ui::Font::systemFontOfSize(16);
}

ui::Font GoldIconDetailCellFrame::timeFont() {
    return ui::Font::systemFontOfSize(13);
}

ui::Font GoldIconDetailCellFrame::numFont() {
    return ui::Font::fontWithName(QStringLiteral("Helvetica-Condensed-Black-Se"), 15);
}

void GoldIconDetailCellFrame::setMyreward(const MyRewardModel& model, double width) {
    model_ = model;
    const double w = width;
    rewardDetailLabelF_ = {{kMargin, kMargin},
                           measure(model.remark, remarkFont(), w - kMargin - kRemarkReserve)};
    timeLabelF_ = {{kMargin, rewardDetailLabelF_.maxY() + kMargin},
                   measure(model.add_datetime, timeFont(), w / 2)};
    iconImageF_ = {w - kMargin - kIconWidth, timeLabelF_.y(), kIconWidth, kIconHeight};
    const ui::Size num = measure(model.pointStr(), numFont(), w / 2);
    // The amount ends 5 before the icon: on a 320-wide row the icon is at 292, so a 40-wide amount
    // starts at 247.
    numLabelF_ = {{iconImageF_.x() - 5 - num.width, timeLabelF_.y()}, num};
    sepLineF_ = {0, numLabelF_.maxY() + kMargin, w, 0.5};
    cellHeight_ = sepLineF_.maxY() + 1;
}
