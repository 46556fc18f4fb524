/*
 * Lays out a follow-up row inside the shared card. openCard places the top line and the disclosure
 * mark level with the name; the avatar, name, time and question are then measured and stacked.
 * closeCard sizes the card from the question's bottom, so it must run last.
 */
#include "community/FurtherInfoCellFrame.h"

namespace {
constexpr double kAvatarSide = 40;
constexpr double kTextX = 65;
constexpr double kHolderY = 27.5;
constexpr double kTimeY = 29.5;
constexpr double kTimeGap = 2;
constexpr double kContentGap = 10;
constexpr double kContentMaxHeight = 35;
constexpr double kNameReserve = 60;
constexpr double kContentReserve = 80;
} // namespace

ui::Font FurtherInfoCellFrame::holderFont() {
    return ui::Font::systemFontOfSize(15);
}

ui::Font FurtherInfoCellFrame::timeFont() {
    return ui::Font::systemFontOfSize(11);
}

ui::Font FurtherInfoCellFrame::contentFont() {
    return ui::Font::systemFontOfSize(13);
}

void FurtherInfoCellFrame::setFurtherInfor(const AskingFurtherInforModel& furtherInfor,
                                           double width) {
    furtherInfor_ = furtherInfor;
    const double w = width;
    openCard(w, kHolderY);
    avatarImageF_ = {Margin, Margin, kAvatarSide, kAvatarSide};
    holderLabelF_ = {{kTextX, kHolderY},
                     measure(furtherInfor.creator_name, holderFont(), w - kNameReserve)};
    // The time starts 2 points after the name's measured right edge and 2 points lower than it, so
    // it moves with the name's length.
    timeLabelF_ = {{holderLabelF_.maxX() + kTimeGap, kTimeY},
                   measure(furtherInfor.created_time, timeFont(), w - kNameReserve)};
    contentLabelF_ = {
        {kTextX, holderLabelF_.maxY() + kContentGap},
        measure(furtherInfor.content, contentFont(), w - kContentReserve, kContentMaxHeight)};
    closeCard(w, contentLabelF_.maxY());
}
