/*
 * Measures the prize header of an exchange form from the prize and the available width: fixed
 * image and text columns, labels sized by their wrapped text, and a lower band whose height
 * follows its tips. Each rectangle is placed below the one above it, and the total height ends at
 * the band's bottom.
 */
#include "rewards/PrizeExchangeDetailTopFrame.h"

#include "common/widgets/AppLook.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace {

ui::Size measure(const QString& text, const ui::Font& font, double width) {
    return ui::boundingRectWithSize(text, {width, 0}, font).size;
}

} // namespace

QString PrizeExchangeDetailTopFrame::exchangedText(const JiangPingModel& prize) {
    return QStringLiteral("已有%1人已兑换").arg(prize.exchange_num);
}

QString PrizeExchangeDetailTopFrame::remainText(const JiangPingModel& prize) {
    return QStringLiteral("剩余%1件").arg(prize.remaining());
}

void PrizeExchangeDetailTopFrame::setPrizeM(const JiangPingModel& prize, double width) {
    prize_ = prize;
    const double w = width;
    const ui::Font countFont = ui::Font::systemFontOfSize(14);
    prizeImageF_ = {20, 20, 80, 80};
    // The text column starts at x 110, just past the image (20 + 80) and a gap of 10, and the
    // title wraps within the width that remains.
    titleLabeF_ = {{110, 20}, measure(prize.title, ui::Font::systemFontOfSize(16), w - 110)};
    numLabelF_ = {{110, titleLabeF_.maxY() + 10},
                  measure(QString::number(prize.point), AppLook::numberFont(15), w / 2)};
    // The coin icon sits 5 to the right of the number and 2 lower than its top.
    goldCoinIconF_ = {numLabelF_.maxX() + 5, titleLabeF_.maxY() + 12, 13, 11};
    numOfExchangedLabelF_ = {{110, numLabelF_.maxY() + 5},
                             measure(exchangedText(prize), countFont, w / 2)};
    numOfRemainLabelF_ = {{110, numOfExchangedLabelF_.maxY() + 2},
                          measure(remainText(prize), countFont, w / 2)};
    middleSepLineLabelF_ = {0, 0, w, 0.5};
    // The tips and both lines are placed in the down view's own coordinates, not the header's.
    tipsLabelF_ = {{15, 15.5}, measure(prize.description, ui::Font::systemFontOfSize(13), w - 30)};
    downSepLineLabelF_ = {0, tipsLabelF_.maxY() + 15, w, 0.5};
    // The down view is as tall as its lower line's bottom: tips 40 tall put that line at 15.5 + 40
    // + 15 = 70.5 and the view's height at 71.
    downViewF_ = {0, numOfRemainLabelF_.maxY() + 20, w, downSepLineLabelF_.maxY()};
    viewHeight_ = downViewF_.maxY();
}
