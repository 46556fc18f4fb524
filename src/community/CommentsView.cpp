/*
 * Builds the stack of comment views under a reply, one CommentView per comment frame, top to
 * bottom. Each view gets the shared page settings and its index before its frame, and starts where
 * the previous one ended.
 */
#include "community/CommentsView.h"

#include "community/CommentView.h"
#include "platform/ui/Screen.h"

CommentsView::CommentsView(const ui::Rect& frame) : ui::View(frame) {}

void CommentsView::setCommentsArry(const std::vector<CommentFrame>& comments) {
    // Old rows are detached first, so a repeated call never stacks duplicates.
    for (ui::View* child : subviews())
        child->removeFromSuperview();
    views_.clear();
    const double width = ui::Screen::mainScreen().bounds().width() - 20;
    double y = 0;
    for (int i = 0; i < int(comments.size()); ++i) {
        const CommentFrame& frame = comments[std::size_t(i)];
        auto* view = new CommentView({0, y, width, frame.viewHeight()});
        view->setParentPostId(parent_post_id_);
        view->setHighlightedPid(highlightedPid_);
        view->setCurrentRowInTableView(row_);
        view->setIndexInArry(i);
        view->setCommentFrame(frame);
        addSubview(view);
        views_.push_back(view);
        // Frames of 60 and 40 points put the second view at y 60.
        y += frame.viewHeight();
    }
}
