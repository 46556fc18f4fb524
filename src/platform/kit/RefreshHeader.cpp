/*
 * Implements pull-to-refresh with a strip placed just above the content origin. While the user
 * drags, the state flips between Idle and Pulling as the pull crosses Height; letting go in
 * Pulling begins the refresh. revealWhileRefreshing adds the top inset and scrolls the strip into
 * view. refreshingDidEnd takes the inset back and scrolls to the new resting place if the strip
 * was showing.
 */
#include "platform/kit/RefreshHeader.h"

#include "platform/ui/ScrollView.h"

namespace kit {

RefreshHeader::RefreshHeader(std::function<void()> action)
    : RefreshComponent(Height, std::move(action)) {
    setTitle(QStringLiteral("下拉刷新"), State::Idle);
    setTitle(QStringLiteral("松开刷新"), State::Pulling);
    setTitle(QStringLiteral("正在刷新..."), State::Refreshing);
}

RefreshHeader* RefreshHeader::addToScrollView(ui::ScrollView* scrollView,
                                              std::function<void()> action) {
    // Removing first keeps a single header per scroll view.
    removeFromScrollView(scrollView);
    auto* header = new RefreshHeader(std::move(action));
    header->attach(scrollView);
    return header;
}

RefreshHeader* RefreshHeader::headerOf(const ui::ScrollView* scrollView) {
    if (!scrollView)
        return nullptr;
    for (ui::View* child : scrollView->subviews())
        if (auto* header = qobject_cast<RefreshHeader*>(child))
            return header;
    return nullptr;
}

void RefreshHeader::removeFromScrollView(ui::ScrollView* scrollView) {
    if (RefreshHeader* header = headerOf(scrollView))
        header->detach();
}

void RefreshHeader::placeInScrollView() {
    if (ui::ScrollView* view = scrollView())
        setFrame({0, -Height, view->frame().width(), Height});
}

double RefreshHeader::pulledDistance() const {
    const ui::ScrollView* view = scrollView();
    // The header's own inset is excluded, so distance is measured from where the content rests
    // without it. With a top inset of 64 (54 added), rest is 10; an offset of -80 gives 70.
    const double restingTop = view->contentInset().top - insetTopAdded();
    return -view->contentOffset().y - restingTop;
}

void RefreshHeader::scrollViewDidScroll() {
    // Only drags change the state, and only between Idle and Pulling; Pending and Refreshing are
    // left alone.
    if (!scrollView() || !scrollView()->isDragging())
        return;
    if (state() == State::Idle && pulledDistance() >= Height)
        setState(State::Pulling);
    else if (state() == State::Pulling && pulledDistance() < Height)
        setState(State::Idle);
}

void RefreshHeader::scrollViewDidEndDragging() {
    // A release outside Pulling (pulled less than Height) does nothing.
    if (state() == State::Pulling)
        beginRefreshing();
}

void RefreshHeader::revealWhileRefreshing() {
    ui::ScrollView* view = scrollView();
    // The inset is added only once, so repeated reveals do not stack.
    if (insetTopAdded() == 0)
        addInset(Height, 0);
    // During a drag the offset stays with the finger; otherwise the offset is set to -top so the
    // strip is shown.
    if (!view->isDragging())
        view->setContentOffset({view->contentOffset().x, -view->contentInset().top});
}

void RefreshHeader::refreshingDidEnd() {
    ui::ScrollView* view = scrollView();
    const bool showingHeader =
        view && view->contentOffset().y < -(view->contentInset().top - Height);
    removeInset();
    if (view && showingHeader && !view->isDragging())
        view->setContentOffset({view->contentOffset().x, -view->contentInset().top});
}

} // namespace kit
