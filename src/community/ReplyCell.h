#pragma once

#include "community/PostViews.h"
#include "community/ReplyCellFrame.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WeakDelegate.h"

#include <QVariantMap>

namespace ui {
class TableView;
}

class CommentsView;

class ReplyCellDelegate {
public:
    virtual ~ReplyCellDelegate() = default;
    // The reply button of a reply: the reply and its target ("PostionInTablView",
    // "IsFirstClass" "1", "ToName").
    virtual void shouldReplyToReplyModel(const ReplyModel&, const QVariantMap&) {}
};

// The row of one reply with its comments under it, laid out by its frame.
class ReplyCell : public ui::TableViewCell {
    Q_OBJECT

public:
    ReplyCell();
    // A reused "ReplyCell" or a new one.
    static ReplyCell* cellWithTableView(ui::TableView* tableView);

    // Set the row first: the comments take it while they are filled.
    void setCurrentRowInTableView(int row) { row_ = row; }
    void setReplyCellFrame(const ReplyCellFrame& frame);
    ReplyCellDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ReplyCellDelegate* delegate) { delegate_ = delegate; }

    const ReplyCellFrame& replyCellFrame() const { return frame_; }
    const PostViews& views() const { return views_; }
    CommentsView* commentsView() const { return commentsView_; }
    void onClickedReply();

private:
    ReplyCellFrame frame_;
    PostViews views_;
    CommentsView* commentsView_ = nullptr;
    ui::WeakDelegate<ReplyCellDelegate> delegate_;
    int row_ = 0;
};
