#pragma once

#include "community/CommentModel.h"
#include "community/PostFrame.h"

// Every rectangle of one comment inside its comment view (which starts 30 points from the row's
// left edge) and the comment's height, from the comment and the row width.
class CommentFrame : public PostFrame {
public:
    void setCommentModel(const CommentModel& model, double width = screenWidth());
    const CommentModel& commentModel() const { return model_; }

    ui::Rect replyLabelF() const { return replyLabelF_; }
    ui::Rect toNameLabelF() const { return toNameLabelF_; }
    double viewHeight() const { return viewHeight_; }

private:
    CommentModel model_;
    ui::Rect replyLabelF_;
    ui::Rect toNameLabelF_;
    double viewHeight_ = 0;
};
