#pragma once

#include "community/CommentFrame.h"
#include "community/PostViews.h"

// One comment under a reply: its author, "回复" (or "追问" for a host's follow-up question) and
// the member answered, its text, attachments, time and reply button. On the follow-up page
// (`parent_post_id` set) the highlighted question to the member shows on light yellow.
class CommentView : public ui::View {
    Q_OBJECT

public:
    explicit CommentView(const ui::Rect& frame = {});

    void setParentPostId(const QString& id) { parent_post_id_ = id; }
    void setHighlightedPid(int pid) { highlightedPid_ = pid; }
    void setCurrentRowInTableView(int row) { row_ = row; }
    void setIndexInArry(int index) { indexInArry_ = index; }
    void setCommentFrame(const CommentFrame& frame);

    const CommentModel& comment() const { return frame_.commentModel(); }
    const PostViews& views() const { return views_; }
    ui::Label* replyTextLabel() const { return replyTextLabel_; }
    ui::Label* toNameLabel() const { return toNameLabel_; }
    // The reply button's action: posts the target of this comment.
    void onClickedReply();

private:
    CommentFrame frame_;
    PostViews views_;
    ui::Label* replyTextLabel_ = nullptr;
    ui::Label* toNameLabel_ = nullptr;
    QString parent_post_id_;
    int highlightedPid_ = 0;
    int row_ = 0;
    int indexInArry_ = 0;
};
