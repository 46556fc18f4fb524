/*
 * Lays out a topic row: it opens the card, measures the title and period texts at the row width
 * less 60, puts the vote mark after the period, then closes the card under the mark.
 */
#include "community/ReplyRelatedCellFrame.h"

namespace {
constexpr double kTitleY = 10;
constexpr double kTimeGap = 8;
constexpr double kMarkY = 15;
constexpr double kVoteGap = 5;
constexpr double kVoteSide = 15;
constexpr double kTextReserve = 60;
} // namespace

ui::Font ReplyRelatedCellFrame::titleFont() {
    return ui::Font::systemFontOfSize(15);
}

ui::Font ReplyRelatedCellFrame::timeFont() {
    return ui::Font::systemFontOfSize(11);
}

void ReplyRelatedCellFrame::setTopic(const Topic& topic, double width) {
    topic_ = topic;
    const double w = width;
    openCard(w, kMarkY);
    // The title sits at (Margin, 10) and is measured wrapped within the row width less 60.
    titleLabelF_ = {{Margin, kTitleY}, measure(topic.subject, titleFont(), w - kTextReserve)};
    timeLabelF_ = {{Margin, titleLabelF_.maxY() + kTimeGap},
                   measure(topic.timeToShow(), timeFont(), w - kTextReserve)};
    // The 15-point mark sits 5 after the period's right edge at the same top. Since closeCard uses
    // the mark's bottom, the card's height allows for the mark even when it is hidden.
    VoteIndicatorImageF_ = {timeLabelF_.maxX() + kVoteGap, timeLabelF_.y(), kVoteSide, kVoteSide};
    closeCard(w, VoteIndicatorImageF_.maxY());
}
