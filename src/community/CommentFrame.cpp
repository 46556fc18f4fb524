/*
 * Lays out a comment with the shared post layout and the comment style. It then adds the "回复" or
 * "追问" word and the addressee's name on the header line after the author's name.
 */
#include "community/CommentFrame.h"

#include "platform/ui/Text.h"

namespace {

constexpr double kHeadY = 11.5;
constexpr double kGap = 5;

constexpr PostFrame::Style kCommentStyle{.avatarSide = 30,
                                         .nameOrigin = {41, kHeadY},
                                         .textX = 41,
                                         .contentY = 40,
                                         .contentInset = 70,
                                         .mediaTimeX = 5,
                                         .buttonInset = 90,
                                         .lineInset = 20};

} // namespace

void CommentFrame::setCommentModel(CommentModel model, double width) {
    model_ = std::move(model);
    layOut(kCommentStyle, model_, width);
    toNameSize_ = ui::sizeWithFont(model_.to_name, nameMeasureFont());
    // separateLineF is only valid after layOut, so the layout must run first; the comment ends one
    // point below the separator's bottom.
    viewHeight_ = separateLineF().maxY() + 1;
}

ui::Rect CommentFrame::replyLabelF() const {
    // Before setCommentModel has run, these rectangles are empty.
    if (!laidOut())
        return {};
    // "追问" measures as "回复" does.
    return {{nameLabelF().maxX() + kGap, kHeadY},
            ui::sizeWithFont(QStringLiteral("回复"), nameMeasureFont())};
}

ui::Rect CommentFrame::toNameLabelF() const {
    if (!laidOut())
        return {};
    return {{replyLabelF().maxX() + kGap, kHeadY}, toNameSize_};
}
