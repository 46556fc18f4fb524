#pragma once

#include "community/GroupRowCell.h"
#include "community/ReplyRelatedCellFrame.h"

// A topic row of a group's page: the title, the period and, for a topic with a vote, the vote
// mark after the period.
class ReplyRelatedCell : public GroupRowCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("ReplyRelatedCell");

    static ReplyRelatedCell* cellWithTableView(ui::TableView* tableView);
    ReplyRelatedCell();

    void setCellFrame(const ReplyRelatedCellFrame& frame);
    const ReplyRelatedCellFrame& cellFrame() const { return frame_; }
    const Topic& topic() const { return frame_.topic(); }

    ui::Label* titleLabel() const { return titleLabel_; }
    ui::Label* timeLabel() const { return timeLabel_; }
    ui::ImageView* VoteIndicatorImage() const { return VoteIndicatorImage_; }

private:
    ReplyRelatedCellFrame frame_;
    ui::Label* titleLabel_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
    ui::ImageView* VoteIndicatorImage_ = nullptr;
};
