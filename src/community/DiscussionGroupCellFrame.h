#pragma once

#include "community/DiscussionGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

// Every rectangle of a group's card and the row's height, from the group and the row width (a
// pure computation). The card is 220 high whatever the name: a long name wraps over as many
// lines as it needs and pushes the period down. The counters read, left to right, 待回复, 追问,
// 已回复, split by two hair lines.
class DiscussionGroupCellFrame {
public:
    static double screenWidth();
    static ui::Font titleFont();

    void setDiscussionGroup(const DiscussionGroup& group, double width = screenWidth());
    const DiscussionGroup& discussionGroup() const { return group_; }

    ui::Rect BGImageViewF() const { return BGImageViewF_; }
    // Left-aligned at x 30; the cell centres the title on the row.
    ui::Rect titleLabelF() const { return titleLabelF_; }
    ui::Rect timeLabelF() const { return timeLabelF_; }
    ui::Rect replyingButtonF() const { return replyingButtonF_; }
    ui::Rect leftSepLineLabelF() const { return leftSepLineLabelF_; }
    ui::Rect askingButtonF() const { return askingButtonF_; }
    ui::Rect rightSepLineLabelF() const { return rightSepLineLabelF_; }
    ui::Rect replyedButtonF() const { return replyedButtonF_; }
    double cellHeight() const { return cellHeight_; }

private:
    DiscussionGroup group_;
    ui::Rect BGImageViewF_;
    ui::Rect titleLabelF_;
    ui::Rect timeLabelF_;
    ui::Rect replyingButtonF_;
    ui::Rect leftSepLineLabelF_;
    ui::Rect askingButtonF_;
    ui::Rect rightSepLineLabelF_;
    ui::Rect replyedButtonF_;
    double cellHeight_ = 0;
};
