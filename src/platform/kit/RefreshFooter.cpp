/*
 * Implements load-more: a strip placed right under the content, with a bottom inset of its height
 * added once on attach and kept until detach. A refresh begins from an Idle footer in three ways:
 * a tap, a drag that ends with the footer fully shown, or a scroll that is not a drag and reaches
 * it on content taller than the visible area.
 */
#include "platform/kit/RefreshFooter.h"

#include "platform/ui/ScrollView.h"

namespace kit {

RefreshFooter::RefreshFooter(std::function<void()> action)
    : RefreshComponent(Height, std::move(action)) {
    setTitle(QStringLiteral("上拉加载更多"), State::Idle);
    setTitle(QStringLiteral("上拉加载更多"), State::Pulling);
    setTitle(QStringLiteral("正在加载..."), State::Refreshing);
    // beginRefreshing itself ignores taps while a refresh is pending or running.
    addTapGestureRecognizer([this] { beginRefreshing(); });
}

RefreshFooter* RefreshFooter::addToScrollView(ui::ScrollView* scrollView,
                                              std::function<void()> action) {
    // Removing first keeps at most one footer per scroll view; footerOf would only ever find the
    // first one.
    removeFromScrollView(scrollView);
    auto* footer = new RefreshFooter(std::move(action));
    footer->attach(scrollView);
    // Added once here; the footer has no revealWhileRefreshing, so the inset stands whether or not
    // a refresh runs.
    footer->addInset(0, Height);
    return footer;
}

RefreshFooter* RefreshFooter::footerOf(const ui::ScrollView* scrollView) {
    if (!scrollView)
        return nullptr;
    for (ui::View* child : scrollView->subviews())
        if (auto* footer = qobject_cast<RefreshFooter*>(child))
            return footer;
    return nullptr;
}

void RefreshFooter::removeFromScrollView(ui::ScrollView* scrollView) {
    if (RefreshFooter* footer = footerOf(scrollView))
        footer->detach();
}

void RefreshFooter::placeInScrollView() {
    if (ui::ScrollView* view = scrollView())
        setFrame({0, view->contentSize().height, view->frame().width(), Height});
}

bool RefreshFooter::isFullyShown() const {
    const ui::ScrollView* view = scrollView();
    const double visibleBottom = view->contentOffset().y + view->frame().height();
    // The bottom inset minus the footer's own share is whatever other code put below it.
    const double below = view->contentInset().bottom - insetBottomAdded();
    // The content must have moved up from its resting place: a short list at rest shows its
    // footer without the member asking for more.
    const bool movedUp = view->contentOffset().y > view->minimumContentOffset().y;
    // With offset 500 and height 600, visibleBottom is 1100; with content of 1056 the footer ends
    // at 1100, and 1100 >= 1099.5 holds. The half point absorbs fractional offsets.
    return movedUp && visibleBottom >= frame().maxY() + below - 0.5;
}

void RefreshFooter::scrollViewDidScroll() {
    const ui::ScrollView* view = scrollView();
    // Drags are decided in scrollViewDidEndDragging; only an Idle footer starts here.
    if (!view || view->isDragging() || state() != State::Idle)
        return;
    const double visibleHeight =
        view->frame().height() - view->contentInset().top - view->contentInset().bottom;
    // With a frame of 600 and insets 0 and 44, visibleHeight is 556, so content of 300 never
    // starts a load by scrolling.
    if (view->contentSize().height > visibleHeight && isFullyShown())
        beginRefreshing();
}

void RefreshFooter::scrollViewDidEndDragging() {
    if (state() == State::Idle && isFullyShown())
        beginRefreshing();
}

} // namespace kit
