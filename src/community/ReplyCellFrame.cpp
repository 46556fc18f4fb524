/*
 * Lays out a reply row from its reply and the row width. It runs PostFrame's layout with the reply
 * style, then stacks the reply's comment frames under the separator and records the row's total
 * height. Where the highlighted comment starts within the comments block is recorded too.
 */
#include "community/ReplyCellFrame.h"

namespace {

// contentY 0 lets the content follow the name, and lineInset 0 gives a separator as wide as the
// row.
constexpr PostFrame::Style kReplyStyle{.avatarSide = 40,
                                       .nameOrigin = {50, 15},
                                       .textX = 50,
                                       .contentY = 0,
                                       .contentInset = 60,
                                       .mediaTimeX = 50,
                                       .buttonInset = 60,
                                       .lineInset = 0};

} // namespace

void ReplyCellFrame::setReplyModel(ReplyModel reply, double width) {
    model_ = std::move(reply);
    // The layout reads the stored model_, because the parameter has been moved from.
    const ReplyModel& model = model_;
    layOut(kReplyStyle, model, width);

    highLightedHeight_ = 0;
    commentsHeight_ = 0;
    for (const CommentFrame& comment : model.commentsArryM) {
        // The offset is the sum of the heights of the comments before the match. Heights 40, 60
        // and 30 with the second highlighted give 40. If several comments match, the last one
        // wins, and a highlightedPid of 0 matches none.
        if (model.highlightedPid != 0 && comment.commentModel().pid == model.highlightedPid)
            highLightedHeight_ = commentsHeight_;
        commentsHeight_ += comment.viewHeight();
    }
    // The row ends 1 point below the separator, or below the comments block when there is one.
    cellHeight_ = (model.commentsArryM.empty() ? separateLineF() : commentsViewF()).maxY() + 1;
}

ui::Rect ReplyCellFrame::commentsViewF() const {
    if (model_.commentsArryM.empty())
        return {};
    // The comments block starts 1 point under the separator at x 30 and is 30 narrower than the
    // row.
    return {CommentsX, separateLineF().maxY() + 1, width() - CommentsX, commentsHeight_};
}
