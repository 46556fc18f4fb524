#include "community/CommentFrame.h"

#include "platform/ui/Text.h"

namespace {

constexpr double kAvatarSide = 30;
constexpr double kTextX = 41;
constexpr double kHeadY = 11.5;
constexpr double kContentY = 40;
constexpr double kMediaTimeX = 5;

} // namespace

void CommentFrame::setCommentModel(const CommentModel& model, double width) {
    model_ = model;
    const double w = width;
    avatarF_ = {5, 5, kAvatarSide, kAvatarSide};
    nameLabelF_ = {{kTextX, kHeadY}, ui::sizeWithFont(model.creator_name, nameMeasureFont())};
    // "追问" measures as "回复" does.
    replyLabelF_ = {{nameLabelF_.maxX() + 5, kHeadY},
                    ui::sizeWithFont(QStringLiteral("回复"), nameMeasureFont())};
    toNameLabelF_ = {{replyLabelF_.maxX() + 5, kHeadY},
                     ui::sizeWithFont(model.to_name, nameMeasureFont())};
    placeContent(model.content, kTextX, kContentY, w - 70);
    if (placeMedia(model, kTextX, w)) {
        const ui::Rect media = videoViewF_.isEmpty() ? photoViewF_ : videoViewF_;
        placeFooter(model.created_time, kMediaTimeX, media.maxY() + 5, w - 90, w - 20);
    } else {
        placeFooter(model.created_time, kTextX, contentLabelF_.maxY() + 5, w - 90, w - 20);
    }
    viewHeight_ = separateLineF_.maxY() + 1;
}
