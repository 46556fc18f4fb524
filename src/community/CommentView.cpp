/*
 * Shows one comment: the shared post views, a "回复" or "追问" word and the addressee's name, placed
 * from a CommentFrame. Tapping reply posts a notification with the comment's ids and its position,
 * and the notification name separates follow-up answers from ordinary replies. Highlighting reads
 * parent_post_id_ and highlightedPid_, so they must be set before setCommentFrame to take effect.
 */
#include "community/CommentView.h"

#include "community/ReplyTarget.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

constexpr ui::Color kHighlight = ui::Color::rgb(255, 241, 196);
constexpr ui::Color kNameColor = ui::Color::rgb(255, 128, 0);

} // namespace

CommentView::CommentView(const ui::Rect& frame) : ui::View(frame) {
    views_.build(this, 15);
    replyTextLabel_ = new ui::Label;
    replyTextLabel_->setFont(ui::Font::systemFontOfSize(11));
    addSubview(replyTextLabel_);
    toNameLabel_ = new ui::Label;
    toNameLabel_->setFont(ui::Font::systemFontOfSize(13));
    toNameLabel_->setTextColor(kNameColor);
    addSubview(toNameLabel_);
    views_.replyBtn->addTarget([this] { onClickedReply(); }, ui::ControlEvent::TouchUpInside);
}

void CommentView::setCommentFrame(const CommentFrame& frame) {
    frame_ = frame;
    const CommentModel& comment = frame.commentModel();
    views_.fill(comment, comment.bbsId);
    // A host's comment reads "追问", anyone else's reads "回复".
    replyTextLabel_->setText(comment.is_host ? QStringLiteral("追问") : QStringLiteral("回复"));
    toNameLabel_->setText(comment.to_name);
    // The background is only touched when a parent post id is set; otherwise the previous colour
    // stays.
    if (!parent_post_id_.isEmpty()) {
        const bool toMe = PostViews::currentHostId() == QString::number(comment.to_mid);
        // A comment is highlighted only when it is addressed to the current host and is the
        // highlighted pid. Any other comment turns white, which clears an earlier highlight.
        setBackgroundColor(toMe && comment.pid == highlightedPid_ ? kHighlight
                                                                  : ui::Color::whiteColor());
    }
    views_.place(frame, comment);
    replyTextLabel_->setFrame(frame.replyLabelF());
    toNameLabel_->setFrame(frame.toNameLabelF());
}

void CommentView::onClickedReply() {
    const CommentModel& comment = frame_.commentModel();
    // Every value is sent as a string, ids included. ToName is this comment's author, so the
    // answer is addressed to whoever wrote it.
    const QVariantMap target{
        {ReplyTarget::ParentId, QString::number(comment.parent_id)},
        {ReplyTarget::ToPid, QString::number(comment.pid)},
        {ReplyTarget::BbsID, comment.bbsId},
        {ReplyTarget::PositionInTable, QString::number(row_)},
        {ReplyTarget::PositionInComments, QString::number(indexInArry_)},
        {ReplyTarget::ToName, comment.creator_name},
        {ReplyTarget::IsFirstClass, QStringLiteral("0")},
    };
    // Only a host's comment with a parent post id set is answered as a follow-up. A host's comment
    // without one goes out as a normal comment reply.
    const bool followUp = comment.is_host != 0 && !parent_post_id_.isEmpty();
    ns::NotificationCenter::defaultCenter().postNotificationName(
        followUp ? ReplyTarget::AskingFurtherInforReply : ReplyTarget::NormalCommentReply, target);
}
