/*
 * Turns mouse presses, moves, releases and wheel turns into changes of the bounds origin, which is
 * the content offset. A press starts tracking. A move past the threshold starts a drag that
 * follows the finger through dragBy(). A release either ends the drag, settling the offset inside
 * its limits, or delivers a tap to the content. Every offset change goes through applyOffset(),
 * which tells the subclass, then the signal, then the delegate. shownContentRows() also watches
 * the scroll views around this one, so a subclass hears when its visible part may have changed.
 */
#include "platform/ui/ScrollView.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

namespace {
constexpr double kDragThreshold = 4;
constexpr double kWheelStep = 40; // points per wheel notch
} // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

void ScrollView::setContentSize(const Size& size) {
    if (contentSize_ == size)
        return;
    contentSize_ = size;
    emit contentSizeChanged();
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    if (inset_ == inset)
        return;
    inset_ = inset;
    emit contentInsetChanged();
}

Point ScrollView::minimumContentOffset() const {
    return {-inset_.left, -inset_.top};
}

// Content 1000 high in a frame 400 high with no insets gives a maximum y of 600. Content shorter
// than the frame gives the minimum, so it cannot scroll.
Point ScrollView::maximumContentOffset() const {
    const Point min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + inset_.right - frame().width()),
            std::max(min.y, contentSize_.height + inset_.bottom - frame().height())};
}

Point ScrollView::clampedOffset(Point offset) const {
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::setContentOffset(Point offset, bool) {
    applyOffset(offset);
}

void ScrollView::applyOffset(Point offset) {
    if (offset == contentOffset())
        return;
    setBoundsOrigin(offset);
    contentOffsetDidChange();
    // A slot of didScroll may destroy this view, so the delegate is told only while the view still
    // exists.
    QPointer<ScrollView> self(this);
    emit didScroll();
    if (self && delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point offset = contentOffset();
    const Rect visible{offset, frame().size};
    // Bottom and right are checked first and top and left override them, so a rect taller or wider
    // than the view shows from its top or left edge.
    if (rect.maxY() > visible.maxY())
        offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y)
        offset.y = rect.minY();
    if (rect.maxX() > visible.maxX())
        offset.x = rect.maxX() - visible.width();
    if (rect.minX() < offset.x)
        offset.x = rect.minX();
    setContentOffset(clampedOffset(offset), animated);
}

void ScrollView::beginDragging() {
    if (dragging_ || !scrollEnabled_)
        return;
    dragging_ = true;
    emit willBeginDragging();
    if (delegate_)
        delegate_->scrollViewWillBeginDragging(this);
}

void ScrollView::dragBy(double dx, double dy) {
    if (!dragging_)
        return;
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    const bool canX = bounceHorizontal_ || max.x > min.x;
    // When neither axis can scroll, the drag still moves vertically.
    const bool canY = bounceVertical_ || max.y > min.y || !canX;
    Point target = contentOffset();
    // The finger moves the content: dragging down shows what lies above.
    if (canX)
        target.x -= dx;
    if (canY)
        target.y -= dy;
    if (!bounces_) {
        target = clampedOffset(target);
    } else {
        // Past an edge the content follows the finger at half speed.
        auto resist = [](double v, double lo, double hi, double delta) {
            return (v < lo || v > hi) ? v + delta / 2 : v;
        };
        target.x = resist(target.x, min.x, max.x, canX ? dx : 0);
        target.y = resist(target.y, min.y, max.y, canY ? dy : 0);
    }
    applyOffset(target);
}

void ScrollView::endDragging() {
    if (!dragging_)
        return;
    dragging_ = false;
    QPointer<ScrollView> self(this);
    // Observers see the offset the finger left (pull-to-refresh reads how far it was pulled).
    emit didEndDragging();
    // Slots and the delegate may destroy the view, so each step stops once it is gone.
    if (!self)
        return;
    if (delegate_)
        delegate_->scrollViewDidEndDraggingWillDecelerate(this, paging_);
    if (!self)
        return;
    Point target = clampedOffset(contentOffset());
    if (paging_ && frame().width() > 0) {
        // Paging snaps to the nearest page: width 320 and offset 500 give page round(1.5625) = 2,
        // so offset 640, clamped to the limits. The width check keeps a zero width out of the
        // division.
        const double page = std::round(contentOffset().x / frame().width());
        target.x =
            std::clamp(page * frame().width(), minimumContentOffset().x, maximumContentOffset().x);
    }
    applyOffset(target);
    if (self && paging_ && delegate_)
        delegate_->scrollViewDidEndDecelerating(this);
}

// Finger positions are read in screen coordinates: a drag carried by a scroll view around this
// one moves this view under the finger.
void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pressing_ = true;
    pressAt_ = lastAt_ = event->globalPosition();
    handOff_.press(event);
    endEditing(true);
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressing_) {
        event->ignore();
        return;
    }
    event->accept();
    // A scroll view whose scrolling is off hands the drag to the one around it.
    if (!scrollEnabled_ && handOff_.move(this, event))
        return;
    const QPointF at = event->globalPosition();
    // Dragging starts only after the finger has moved more than 4 points from the press, counted
    // as |dx| + |dy|. A release before that counts as a tap.
    if (!dragging_ && (at - pressAt_).manhattanLength() > kDragThreshold)
        beginDragging();
    if (dragging_)
        dragBy(at.x() - lastAt_.x(), at.y() - lastAt_.y());
    lastAt_ = at;
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressing_) {
        event->ignore();
        return;
    }
    event->accept();
    pressing_ = false;
    // A drag that was handed off ends here, with no drag end and no tap on this view.
    if (handOff_.release())
        return;
    if (dragging_) {
        endDragging();
        return;
    }
    // A release away from the view is no tap.
    if (!isUnderFinger(event))
        return;
    // A tap: the recognizers of the view under the finger (and its superviews) go first.
    QWidget* hit = childAt(event->position().toPoint());
    View* target = this;
    // childAt may answer a plain widget inside a view. The nearest View above it, short of this
    // one, takes the tap.
    for (QWidget* w = hit; w && w != this; w = w->parentWidget())
        if (auto* v = qobject_cast<View*>(w)) {
            target = v;
            break;
        }
    // Adding the offset turns the point in the view into a point of the content.
    tapContent(target, {event->position().x() + contentOffset().x,
                        event->position().y() + contentOffset().y});
}

bool ScrollView::tapContent(View* hit, Point point) {
    QPointer<ScrollView> self(this);
    TapGestureRecognizer* taken = (hit ? hit : this)->deliverTapToRecognizers();
    // A recognizer that cancels touches keeps the tap from reaching didTapContent().
    if (taken && taken->cancelsTouchesInView())
        return true;
    if (!self)
        return taken != nullptr;
    return didTapContent(point) || taken;
}

std::pair<double, double> ScrollView::shownContentRows(double margin) {
    const Rect own = bounds();
    double from = own.minY();
    double to = own.maxY();
    std::vector<ScrollView*> enclosing;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<ScrollView*>(w)) {
            enclosing.push_back(scroll);
            const Rect area = convertRectFromView(scroll->bounds(), scroll);
            from = std::max(from, area.minY());
            to = std::min(to, area.maxY());
        }
    const bool alone = enclosing.empty();
    watchEnclosing(std::move(enclosing));
    if (alone)
        return {from, to};
    if (to <= from)
        return {from, from};
    // Only nested views get the margin: own bounds 0..2000 seen through 300..800, with a margin of
    // 100, give 200..900.
    return {std::max(own.minY(), from - margin), std::min(own.maxY(), to + margin)};
}

void ScrollView::watchEnclosing(std::vector<ScrollView*> enclosing) {
    watching_ = true;
    // The same chain of enclosing views keeps its existing connections, so repeated calls do not
    // add duplicates.
    const bool same =
        std::equal(enclosing.begin(), enclosing.end(), enclosing_.begin(), enclosing_.end(),
                   [](ScrollView* a, const QPointer<ScrollView>& b) { return a == b; });
    if (same)
        return;
    for (const QPointer<ScrollView>& old : enclosing_)
        if (old) {
            disconnect(old, &ScrollView::didScroll, this, nullptr);
            old->removeEventFilter(this);
        }
    enclosing_.assign(enclosing.begin(), enclosing.end());
    for (ScrollView* scroll : enclosing) {
        connect(scroll, &ScrollView::didScroll, this, [this] { enclosingAreaDidChange(); });
        scroll->installEventFilter(this);
    }
}

bool ScrollView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched != this)
        enclosingAreaDidChange();
    return View::eventFilter(watched, event);
}

void ScrollView::moveEvent(QMoveEvent* event) {
    View::moveEvent(event);
    // watching_ is set by the first shownContentRows() call, so a move before that call reports
    // nothing.
    if (watching_)
        enclosingAreaDidChange();
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!scrollEnabled_) {
        event->ignore();
        return;
    }
    // A standard notch is 120 units, and a partial notch under that counts as none. Pixel deltas,
    // when present, win over notches. One notch down (angle y -120) gives dy -40, which moves the
    // offset 40 points further into the content.
    const QPoint notches = event->angleDelta() / 120;
    const QPointF pixels = event->pixelDelta();
    const double dy = !pixels.isNull() ? pixels.y() : notches.y() * kWheelStep;
    const double dx = !pixels.isNull() ? pixels.x() : notches.x() * kWheelStep;
    const Point before = contentOffset();
    applyOffset(clampedOffset({before.x - dx, before.y - dy}));
    // The event is accepted only when the offset moved, so a view already at its limit leaves the
    // wheel event to its parents.
    event->setAccepted(contentOffset() != before);
}

} // namespace ui
