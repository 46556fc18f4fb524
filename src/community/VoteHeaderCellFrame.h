#pragma once

#include "community/VoteHeaderModel.h"
#include "platform/ui/Geometry.h"

// The topic header's estimated layout from the topic detail and the width: the question, the
// description (10 high until the web view measures it), and for a vote its title with either the
// choice list and the vote button or the results. Heights are never negative.
class VoteHeaderCellFrame {
public:
    void setVoteHeaderModel(const VoteHeaderModel& model, double width = defaultWidth());
    const VoteHeaderModel& voteHeaderModel() const { return model_; }

    static double defaultWidth();
    // The heights of the parts of a choice row and of a result row, shared with the views so
    // that the estimate is what they build.
    static double choiceTextHeight(const VoteModel& option, double width);
    static double resultTextHeight(const VoteModel& option, double width);

    ui::Rect headerTitleF() const { return headerTitleF_; }
    ui::Rect headerDetailF() const { return headerDetailF_; }
    ui::Rect voteTitleF() const { return voteTitleF_; }
    ui::Rect voteChooseViewF() const { return voteChooseViewF_; }
    ui::Rect voteResultViewF() const { return voteResultViewF_; }
    ui::Rect voteBtnF() const { return voteBtnF_; }
    ui::Rect sepLine1F() const { return sepLine1F_; }
    double headerHeight() const { return headerHeight_; }

private:
    VoteHeaderModel model_;
    ui::Rect headerTitleF_;
    ui::Rect headerDetailF_;
    ui::Rect voteTitleF_;
    ui::Rect voteChooseViewF_;
    ui::Rect voteResultViewF_;
    ui::Rect voteBtnF_;
    ui::Rect sepLine1F_;
    double headerHeight_ = 0;
};
