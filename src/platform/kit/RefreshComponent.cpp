/*
 * Implements the state machine shared by the refresh strips. attach puts the strip in the scroll
 * view, filters its events and forwards its scroll signals to the subclass hooks. beginRefreshing
 * goes straight to Refreshing when the scroll view is on screen; otherwise it parks in Pending
 * until a Show event. startRefreshing reveals the strip before the action is posted to the main
 * queue. The strip records the insets it adds, so removeInset can take back exactly those amounts.
 */
#include "platform/kit/RefreshComponent.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QEvent>

namespace kit {

RefreshComponent::RefreshComponent(double height, std::function<void()> action)
    : ui::View(ui::Rect{0, 0, 0, height}), action_(std::move(action)), height_(height) {
    // The label spans the strip's height with zero width; FlexibleWidth makes it follow the width
    // that placeInScrollView later gives the strip.
    label_ = new ui::Label(ui::Rect{0, 0, 0, height});
    label_->setFont(ui::Font::systemFontOfSize(13));
    label_->setTextColor(ui::Color::colorWithWhite(0.4));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    addSubview(label_);
}

void RefreshComponent::attach(ui::ScrollView* scrollView) {
    // scrollView_ is set first because placeInScrollView reaches the scroll view through
    // scrollView().
    scrollView_ = scrollView;
    scrollView->addSubview(this);
    scrollView->installEventFilter(this);
    // Each connection uses the strip as its context object, so it ends when the strip is
    // destroyed.
    connect(scrollView, &ui::ScrollView::didScroll, this, [this] { scrollViewDidScroll(); });
    connect(scrollView, &ui::ScrollView::didEndDragging, this,
            [this] { scrollViewDidEndDragging(); });
    connect(scrollView, &ui::ScrollView::contentSizeChanged, this, [this] { placeInScrollView(); });
    placeInScrollView();
    // Puts the Idle title on the label.
    setState(State::Idle);
}

void RefreshComponent::detach() {
    // Runs before scrollView_ is cleared, because the inset can only be given back through the
    // scroll view.
    removeInset();
    if (scrollView_) {
        scrollView_->removeEventFilter(this);
        // Null signal and slot arguments drop every connection from the scroll view to this strip.
        disconnect(scrollView_, nullptr, this, nullptr);
    }
    // Assigned directly rather than through setState, so the label text is left as it was.
    state_ = State::Idle;
    scrollView_ = nullptr;
    removeFromSuperview();
}

bool RefreshComponent::eventFilter(QObject* watched, QEvent* event) {
    // Only these events matter; a scroll view being destroyed still sends others (leave events
    // among them) while it is no longer a scroll view, and must not be compared as one.
    const bool ours = event->type() == QEvent::Resize || event->type() == QEvent::Show;
    if (ours && watched == scrollView_) {
        if (event->type() == QEvent::Resize)
            placeInScrollView();
        else if (event->type() == QEvent::Show && state_ == State::Pending)
            // Wait for the show to complete (the window may still be laying out).
            ns::Dispatch::main(this, [this] {
                if (state_ == State::Pending && isOnScreen())
                    startRefreshing();
            });
    }
    // The event is passed on and never consumed.
    return ui::View::eventFilter(watched, event);
}

bool RefreshComponent::isOnScreen() const {
    return scrollView_ && scrollView_->uiWindow() && scrollView_->isVisible();
}

void RefreshComponent::beginRefreshing() {
    // A repeated begin is ignored, and a strip without a scroll view does nothing.
    if (state_ == State::Pending || state_ == State::Refreshing || !scrollView_)
        return;
    if (!isOnScreen()) {
        setState(State::Pending);
        return;
    }
    startRefreshing();
}

void RefreshComponent::startRefreshing() {
    setState(State::Refreshing);
    revealWhileRefreshing();
    // The action runs on a later turn, after revealWhileRefreshing has already shown the strip.
    ns::Dispatch::main(this, [this] {
        if (action_)
            action_();
    });
}

void RefreshComponent::endRefreshing() {
    if (state_ == State::Idle)
        return;
    // A refresh that was only Pending never ran revealWhileRefreshing, so it ends without
    // refreshingDidEnd.
    const bool wasRefreshing = state_ == State::Refreshing;
    setState(State::Idle);
    if (wasRefreshing)
        refreshingDidEnd();
}

void RefreshComponent::setState(State state) {
    state_ = state;
    label_->setText(titleForState(state));
}

void RefreshComponent::setTitle(const QString& title, State state) {
    titles_[static_cast<int>(state)] = title;
    // Pending shows the Refreshing text, so a new Refreshing title also updates the label while
    // Pending.
    if (state_ == state || (state == State::Refreshing && state_ == State::Pending))
        label_->setText(titleForState(state_));
}

QString RefreshComponent::titleForState(State state) const {
    if (state == State::Pending)
        state = State::Refreshing;
    // titles_ is indexed by the enum's value (0 to 3); the Pending slot is never read.
    return titles_[static_cast<int>(state)];
}

void RefreshComponent::addInset(double top, double bottom) {
    if (!scrollView_)
        return;
    ui::EdgeInsets inset = scrollView_->contentInset();
    inset.top += top;
    inset.bottom += bottom;
    // The counters accumulate. With a top inset of 10, addInset(54, 0) gives 64 and insetTop_ 54;
    // removeInset subtracts 54 and keeps any change other code made in between.
    insetTop_ += top;
    insetBottom_ += bottom;
    scrollView_->setContentInset(inset);
}

void RefreshComponent::removeInset() {
    // When nothing was added, the scroll view's inset is left untouched.
    if (scrollView_ && (insetTop_ != 0 || insetBottom_ != 0)) {
        ui::EdgeInsets inset = scrollView_->contentInset();
        inset.top -= insetTop_;
        inset.bottom -= insetBottom_;
        scrollView_->setContentInset(inset);
    }
    insetTop_ = 0;
    insetBottom_ = 0;
}

} // namespace kit
