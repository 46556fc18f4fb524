/*
 * Lays out an exchange-history row from its record and width, top to bottom, each rectangle placed
 * under the bottom of the one before, with text sizes measured from the record's text. The closed
 * height stops at the lower separator; the open height also covers the reviewer's comment and the
 * button.
 */
#include "rewards/ExchangedPrizeFrame.h"

#include "common/widgets/AppLook.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

constexpr double kHairLine = 0.5;
constexpr double kPictureSide = 80;
constexpr double kTextX = 110;
constexpr double kTitleRightReserve = 80;
constexpr double kTitleHeight = 20;
constexpr double kCoinWidth = 13;
constexpr double kCoinHeight = 11;
constexpr double kStatusWidth = 60;
constexpr double kStatusHeight = 13;
constexpr double kArrowWidth = 9;
constexpr double kArrowHeight = 5;
constexpr double kBadgeSide = 55;
constexpr double kBadgeY = 40;
constexpr double kMargin = 15;
constexpr double kShareWidth = 60;
constexpr double kCallWidth = 80;
constexpr double kButtonHeight = 25;

ui::Size measure(const QString& text, const ui::Font& font, double width, double height = 0) {
    return ui::boundingRectWithSize(text, {width, height}, font).size;
}

} // namespace

ui::Font ExchangedPrizeFrame::titleFont() {
    return ui::Font::systemFontOfSize(15);
}

ui::Font ExchangedPrizeFrame::numFont() {
    return AppLook::numberFont(15);
}

ui::Font ExchangedPrizeFrame::timeMeasureFont() {
    return ui::Font::systemFontOfSize(14);
}

ui::Font ExchangedPrizeFrame::tipsFont() {
    return ui::Font::systemFontOfSize(11);
}

void ExchangedPrizeFrame::setExchangedPrizeM(const PrizeModel& model, double width) {
    model_ = model;
    const double w = width;
    topSepLineLabelF_ = {0, 0, w, kHairLine};
    prizeImageF_ = {20, 20, kPictureSide, kPictureSide};
    // The title gets what is left of the width after the text column and a right reserve, 320 -
    // 110 - 80 = 130 on a 320-wide row, with a height bound of 20.
    titleLabeF_ = {
        {kTextX, 20},
        measure(model.title, titleFont(), w - kTextX - kTitleRightReserve, kTitleHeight)};
    numLabelF_ = {{kTextX, titleLabeF_.maxY() + 10},
                  measure(QString::number(model.point), numFont(), w / 2)};
    goldCoinIconF_ = {numLabelF_.maxX() + 5, numLabelF_.y() + 2, kCoinWidth, kCoinHeight};
    timeLabelF_ = {{kTextX, goldCoinIconF_.maxY() + 5},
                   measure(model.add_datetime, timeMeasureFont(), w / 2)};
    satausLabelF_ = {kTextX, timeLabelF_.maxY() + 2, kStatusWidth, kStatusHeight};
    arrowImageF_ = {satausLabelF_.maxX(), satausLabelF_.y() + 5, kArrowWidth, kArrowHeight};
    downSepLineLabelF_ = {0, arrowImageF_.maxY() + kMargin, w, kHairLine};
    // The badge sits at the right margin whatever the text: x = 320 - 15 - 55 = 250 on a 320-wide
    // row.
    circleBtnF_ = {w - kMargin - kBadgeSide, kBadgeY, kBadgeSide, kBadgeSide};
    tipsLabel1F_ = {{kMargin, downSepLineLabelF_.maxY() + kMargin},
                    measure(model.reply(), tipsFont(), w * 0.6)};
    // The button is 60 wide for a passed prize and 80 for any other state.
    const double s = model.pass == QStringLiteral("Y") ? kShareWidth : kCallWidth;
    shareBtnF_ = {w - kMargin - s, downSepLineLabelF_.maxY() + 10, s, kButtonHeight};
    cellHeightUp_ = downSepLineLabelF_.maxY();
    // 10 below whichever ends lower, the comment or the button.
    cellHeightDown_ = std::max(tipsLabel1F_.maxY(), shareBtnF_.maxY()) + 10;
}
