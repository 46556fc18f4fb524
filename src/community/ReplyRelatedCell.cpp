/*
 * Topic row cell built on GroupRowCell. The constructor adds title and time labels in the frame's
 * fonts and a vote mark in downView. setCellFrame copies the frame, places the card and the three
 * views from it, and then sets the texts from the frame's topic.
 */
#include "community/ReplyRelatedCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ReplyRelatedCell* ReplyRelatedCell::cellWithTableView(ui::TableView* tableView) {
    return reusedOrNew<ReplyRelatedCell>(tableView);
}

ReplyRelatedCell::ReplyRelatedCell() : GroupRowCell(ReuseIdentifier) {
    titleLabel_ = addLabel(ReplyRelatedCellFrame::titleFont(), ui::Color::blackColor());
    // The title may take several lines, because the frame measures it wrapped.
    titleLabel_->setNumberOfLines(0);
    timeLabel_ = addLabel(ReplyRelatedCellFrame::timeFont(), ui::Color::lightGrayColor());
    VoteIndicatorImage_ = new ui::ImageView;
    VoteIndicatorImage_->setImage(ui::Image::imageNamed(QStringLiteral("VoteIndicator")));
    downView()->addSubview(VoteIndicatorImage_);
}

void ReplyRelatedCell::setCellFrame(const ReplyRelatedCellFrame& frame) {
    frame_ = frame;
    placeCard(frame);
    titleLabel_->setFrame(frame.titleLabelF());
    timeLabel_->setFrame(frame.timeLabelF());
    VoteIndicatorImage_->setFrame(frame.VoteIndicatorImageF());

    const Topic& topic = frame.topic();
    titleLabel_->setText(topic.subject);
    timeLabel_->setText(topic.timeToShow());
    // The vote mark shows only when has_ps is exactly 1, yet it keeps its rectangle either way.
    VoteIndicatorImage_->setHidden(topic.has_ps != 1);
}
