#pragma once

#include "community/GroupRowFrame.h"
#include "community/Topic.h"

// Every rectangle of a topic row and its height, from the topic and the row width: the title
// over as many lines as it needs, the period under it and the vote mark right after the period.
class ReplyRelatedCellFrame : public GroupRowFrame {
public:
    static ui::Font titleFont();
    static ui::Font timeFont();

    void setTopic(const Topic& topic, double width = screenWidth());
    const Topic& topic() const { return topic_; }

    ui::Rect titleLabelF() const { return titleLabelF_; }
    ui::Rect timeLabelF() const { return timeLabelF_; }
    ui::Rect VoteIndicatorImageF() const { return VoteIndicatorImageF_; }

private:
    Topic topic_;
    ui::Rect titleLabelF_;
    ui::Rect timeLabelF_;
    ui::Rect VoteIndicatorImageF_;
};
