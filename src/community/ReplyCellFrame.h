#pragma once

#include "community/PostFrame.h"
#include "community/ReplyModel.h"

// Every rectangle of a reply row, the comments block under it and the row's height, from the
// reply and the row width. `highLightedHeight` is where the highlighted comment starts inside
// the comments block (0 when none is highlighted).
class ReplyCellFrame : public PostFrame {
public:
    // Keeps the reply (moved in when the caller gives it up).
    void setReplyModel(ReplyModel model, double width = screenWidth());
    const ReplyModel& replyModel() const { return model_; }

    ui::Rect commentsViewF() const;
    double cellHeight() const { return cellHeight_; }
    double highLightedHeight() const { return highLightedHeight_; }

    // The comments block's left edge.
    static constexpr double CommentsX = 30;

private:
    ReplyModel model_;
    double commentsHeight_ = 0;
    double cellHeight_ = 0;
    double highLightedHeight_ = 0;
};
