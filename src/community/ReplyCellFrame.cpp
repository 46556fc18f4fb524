#include "community/ReplyCellFrame.h"

#include "platform/ui/Text.h"

namespace {

constexpr double kAvatarSide = 40;
constexpr double kTextX = 50;
constexpr double kNameY = 15;

} // namespace

void ReplyCellFrame::setReplyModel(ReplyModel reply, double width) {
    model_ = std::move(reply);
    const ReplyModel& model = model_;
    const double w = width;
    avatarF_ = {5, 5, kAvatarSide, kAvatarSide};
    nameLabelF_ = {{kTextX, kNameY}, ui::sizeWithFont(model.creator_name, nameMeasureFont())};
    placeContent(model.content, kTextX, nameLabelF_.maxY() + 5, w - 60);
    double timeY = contentLabelF_.maxY() + 5;
    if (placeMedia(model, kTextX, w))
        timeY = (videoViewF_.isEmpty() ? photoViewF_ : videoViewF_).maxY() + 5;
    placeFooter(model.created_time, kTextX, timeY, w - 60, w);

    highLightedHeight_ = 0;
    if (model.commentsArryM.empty()) {
        commentsViewF_ = {};
        cellHeight_ = separateLineF_.maxY() + 1;
        return;
    }
    double sum = 0;
    for (const CommentFrame& comment : model.commentsArryM) {
        if (model.highlightedPid != 0 && comment.commentModel().pid == model.highlightedPid)
            highLightedHeight_ = sum;
        sum += comment.viewHeight();
    }
    commentsViewF_ = {CommentsX, separateLineF_.maxY() + 1, w - CommentsX, sum};
    cellHeight_ = commentsViewF_.maxY() + 1;
}
