/*
 * Table cell for one reply. The constructor builds the shared post views and a comments view
 * beneath them. setReplyCellFrame copies the frame, then fills and places everything from it. A
 * tap on the reply button goes through onClickedReply to the weak delegate, with a target built
 * from the stored frame and row.
 */
#include "community/ReplyCell.h"

#include "community/CommentsView.h"
#include "community/ReplyTarget.h"
#include "platform/ui/TableView.h"

namespace {
const QString kIdentifier = QStringLiteral("ReplyCell");
} // namespace

ReplyCell::ReplyCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // A radius of 20 on the reply style's 40-point avatar makes the avatar round.
    views_.build(contentView(), 20);
    commentsView_ = new CommentsView;
    contentView()->addSubview(commentsView_);
    views_.replyBtn->addTarget([this] { onClickedReply(); }, ui::ControlEvent::TouchUpInside);
}

ReplyCell* ReplyCell::cellWithTableView(ui::TableView* tableView) {
    // A reused cell of another type fails the cast, and a new ReplyCell is made instead.
    if (auto* cell =
            dynamic_cast<ReplyCell*>(tableView->dequeueReusableCellWithIdentifier(kIdentifier)))
        return cell;
    return new ReplyCell;
}

void ReplyCell::setReplyCellFrame(const ReplyCellFrame& frame) {
    frame_ = frame;
    const ReplyModel& reply = frame.replyModel();
    views_.fill(reply, reply.bbsID);
    // The parent id, highlight and row go to the comments view only when there are comments. The
    // list itself is always set, so a reused cell drops comments left from its earlier reply.
    if (!reply.commentsArryM.empty()) {
        commentsView_->setParentPostId(reply.parent_post_id);
        commentsView_->setHighlightedPid(reply.highlightedPid);
        commentsView_->setCurrentRowInTableView(row_);
    }
    commentsView_->setCommentsArry(reply.commentsArryM);
    views_.place(frame, reply);
    commentsView_->setFrame(frame.commentsViewF());
}

void ReplyCell::onClickedReply() {
    auto* d = delegate();
    // Without a delegate a tap does nothing.
    if (!d)
        return;
    const ReplyModel& reply = frame_.replyModel();
    // The row travels as text, and "1" marks the answer as first class.
    d->shouldReplyToReplyModel(reply, {{ReplyTarget::PositionInTable, QString::number(row_)},
                                       {ReplyTarget::IsFirstClass, QStringLiteral("1")},
                                       {ReplyTarget::ToName, reply.creator_name}});
}
