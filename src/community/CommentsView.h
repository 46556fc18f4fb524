#pragma once

#include "community/CommentFrame.h"
#include "platform/ui/View.h"

#include <vector>

class CommentView;

// The comments under a reply, stacked in order, each as high as its frame says.
class CommentsView : public ui::View {
    Q_OBJECT

public:
    explicit CommentsView(const ui::Rect& frame = {});

    void setParentPostId(const QString& id) { parent_post_id_ = id; }
    void setHighlightedPid(int pid) { highlightedPid_ = pid; }
    void setCurrentRowInTableView(int row) { row_ = row; }
    // Rebuilds the stack.
    void setCommentsArry(const std::vector<CommentFrame>& comments);
    std::vector<CommentView*> commentViews() const { return views_; }

private:
    std::vector<CommentView*> views_;
    QString parent_post_id_;
    int highlightedPid_ = 0;
    int row_ = 0;
};
