#pragma once

#include "community/CommentModel.h"
#include "community/PostFrame.h"

// Every rectangle of one comment inside its comment view (which starts 30 points from the row's
// left edge) and the comment's height, from the comment and the row width.
class CommentFrame : public PostFrame {
public:
    // Keeps the comment (moved in when the caller gives it up).
    void setCommentModel(CommentModel model, double width = screenWidth());
    const CommentModel& commentModel() const { return model_; }

    ui::Rect replyLabelF() const;
    ui::Rect toNameLabelF() const;
    double viewHeight() const { return viewHeight_; }

private:
    CommentModel model_;
    ui::Size toNameSize_;
    double viewHeight_ = 0;
};
