/*
 * Views backed by QWidget, whose frames are kept as double-precision rects and mapped to
 * whole-pixel widget geometry. The superview is the parent widget, and the subviews are the View
 * children in Qt's back-to-front stacking order. `setFrame` runs `applyGeometry`, which places the
 * widget relative to the superview's bounds origin and frame pixels and grows a label above and
 * below for text that overflows. A size change then autoresizes the subviews and posts a layout.
 * While the first frame is held and the system fonts are unread, layouts and label geometry are
 * recorded and later replayed by `layOutWhatWaitedForFonts`. Presses become taps for recognizers,
 * and one global first responder is kept in a guarded slot.
 */
#include "platform/ui/View.h"

#include "platform/foundation/FirstFrame.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace ui {

namespace {

// The guarded pointer becomes null when the responder is destroyed.
QPointer<View>& firstResponderSlot() {
    static QPointer<View> responder;
    return responder;
}

// The epsilon absorbs floating-point error, so 43.9999999 snaps as 44.
int snapDown(double v) {
    return static_cast<int>(std::floor(v + 1e-6));
}
int snapNearest(double v) {
    return static_cast<int>(std::floor(v + 0.5 + 1e-6));
}

// The pixels of one axis: edges go to the nearest pixel boundary, so a view that starts at 0.5
// leaves the pixel row of a 0.5-point line above it; a thin view that would round to nothing
// keeps the pixel it starts in (an edge at 43.5 gives the row 43).
std::pair<int, int> pixelSpan(double start, double length) {
    if (length <= 0)
        return {snapNearest(start), 0};
    // Example: start 0.5 and length 10 give first 1 and end floor(11.0) = 11, so ten pixels from
    // pixel 1.
    int first = snapNearest(start);
    int end = snapNearest(start + length);
    if (end <= first) {
        first = snapDown(start);
        end = first + 1;
    }
    return {first, end - first};
}

// Paints its view's border above the view's subviews, as a layer's border is drawn over its
// sublayers; touches pass through it and it is no subview.
class BorderOverlay : public QWidget {
public:
    BorderOverlay(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent), paint_(std::move(paint)) {
        // Touches go through to the view beneath, and the widget fills no background of its own.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// The start's first screen (made while the first frame is held) is made while the system's font
// configuration may still be read; its texts then wait for it: a layout and a label's room past
// its frame wait for the first frame (View::layOutWhatWaitedForFonts). Main thread only.
bool textsWaitForFonts() {
    return ns::FirstFrame::isHeld() && !Font::isSystemConfigurationRead();
}

// How far a view draws past its frame above and below, in whole pixels: a label whose line is
// taller than its frame draws it centred on the frame, past both edges (a pixel more for the
// line's own rounding). The widget covers that room too; the frame, the background, the border and
// touches keep to the frame's pixels. None while texts wait for the fonts: the label then waits
// for them too (applyGeometry).
int overflowPixels(const View* view) {
    const auto* label = qobject_cast<const Label*>(view);
    if (!label || label->text().isEmpty() || textsWaitForFonts())
        return 0;
    const double over = (label->font().lineHeight() - label->frame().height()) / 2;
    // Example: line height 20 over a frame 14 high gives over = 3, and ceil(3 - 1e-6) + 1 = 4
    // pixels on each side.
    return over > 0 ? int(std::ceil(over - 1e-6)) + 1 : 0;
}

// The frame's pixels inside the view's widget.
QRect framePixelsOf(const View* view) {
    // The widget is taller by twice the overflow, so the frame starts `over` pixels down. A
    // zero-height view is not grown.
    const int over = view->height() > 0 ? overflowPixels(view) : 0;
    return {0, over, view->width(), std::max(0, view->height() - 2 * over)};
}

} // namespace

View::View(const Rect& frame) : frame_(frame) {
    // `paintEvent` paints the background itself.
    setAttribute(Qt::WA_NoSystemBackground);
    applyGeometry();
    setNeedsLayout();
}

View::~View() {
    if (firstResponderSlot() == this)
        firstResponderSlot() = nullptr;
}

// ---- geometry ------------------------------------------------------------------------------

void View::setFrame(const Rect& frame) {
    const Size oldSize = frame_.size;
    frame_ = frame;
    applyGeometry();
    // A move alone only repositions the widget; a resize also resizes the subviews and posts a
    // layout.
    if (oldSize != frame.size) {
        resizeSubviews(oldSize);
        setNeedsLayout();
        update();
    }
}

void View::setCenter(Point c) {
    setFrame(
        {c.x - frame_.width() / 2, c.y - frame_.height() / 2, frame_.width(), frame_.height()});
}

void View::applyGeometry() {
    Point origin;
    QPoint superFrame;
    if (const View* s = superview()) {
        // Frames are in the superview's bounds, so its bounds origin (a scroll offset) is
        // subtracted. The superview's frame pixels may also start below its widget's top edge when
        // it grows for overflow.
        origin = s->boundsOrigin_;
        superFrame = framePixelsOf(s).topLeft();
    }
    const double x0 = frame_.x() - origin.x;
    const double y0 = frame_.y() - origin.y;
    const auto [px, pw] = pixelSpan(x0, frame_.width());
    const auto [py, ph] = pixelSpan(y0, frame_.height());
    // Drawing past the frame: the widget grows by whole pixels above and below.
    const int over = overflowPixels(this);
    // A label made while fonts are unread registers to be placed again later; its overflow is 0
    // until then.
    if (qobject_cast<Label*>(this) && textsWaitForFonts())
        waitForFonts();
    QWidget::setGeometry(superFrame.x() + px, superFrame.y() + py - over, pw, ph + 2 * over);
    // Subviews of a view that draws past its frame sit below the room it grew by.
    if (qobject_cast<Label*>(this))
        for (View* child : subviews())
            child->applyGeometry();
    // The mask and the border follow the new frame pixels, so they come after the geometry.
    applyMask();
    if (borderOverlay_)
        borderOverlay_->setGeometry(framePixelsOf(this));
}

void View::setBoundsOrigin(Point origin) {
    if (origin == boundsOrigin_)
        return;
    boundsOrigin_ = origin;
    // Moving the bounds origin shifts every subview, which is how content scrolls.
    for (View* child : subviews())
        child->applyGeometry();
}

void View::resizeSubviews(const Size& oldSize) {
    // A view that was created empty (0 wide) still hands its growth to flexible subviews.
    if (!autoresizesSubviews_)
        return;
    const double dw = frame_.width() - oldSize.width;
    const double dh = frame_.height() - oldSize.height;
    // Each flexible part of an axis takes a share of the change in proportion to its size.
    auto distribute = [](double delta, bool flexLead, bool flexSize, bool flexTrail, double lead,
                         double size, double trail, double& newLead, double& newSize) {
        const double total =
            (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
        const int parts = int(flexLead) + int(flexSize) + int(flexTrail);
        newLead = lead;
        newSize = size;
        if (parts == 0)
            return;
        auto share = [&](bool flex, double part) {
            if (!flex)
                return 0.0;
            // When every flexible part has zero size, the change is split evenly among the parts.
            return total > 0 ? delta * part / total : delta / parts;
        };
        newLead = lead + share(flexLead, lead);
        // The trailing share is not stored; it is whatever remains. Example: width grows by 30,
        // and a child at x 10, width 50 and trailing 40 flexes width and right margin. The total
        // is 90, so the width gains 30*50/90 ≈ 16.7 and x stays 10.
        newSize = size + share(flexSize, size);
    };
    for (View* child : subviews()) {
        const AutoresizingMask m = child->autoresizing_;
        if (m == AutoresizingMask::None)
            continue;
        const Rect f = child->frame_;
        double x, w, y, h;
        distribute(dw, m & AutoresizingMask::FlexibleLeftMargin,
                   m & AutoresizingMask::FlexibleWidth, m & AutoresizingMask::FlexibleRightMargin,
                   f.x(), f.width(), oldSize.width - f.maxX(), x, w);
        distribute(dh, m & AutoresizingMask::FlexibleTopMargin,
                   m & AutoresizingMask::FlexibleHeight, m & AutoresizingMask::FlexibleBottomMargin,
                   f.y(), f.height(), oldSize.height - f.maxY(), y, h);
        child->setFrame({x, y, w, h});
    }
}

Point View::convertPointToView(Point point, const View* view) const {
    // Up to the top of this view's tree in model coordinates, then down into the target.
    Point p = point;
    for (const View* v = this; v; v = v->superview()) {
        p.x += v->frame_.x() - v->boundsOrigin_.x;
        p.y += v->frame_.y() - v->boundsOrigin_.y;
        // With no target, the root's own frame offset is removed again, which gives coordinates
        // inside the root.
        if (!v->superview() && !view) {
            // Window coordinates: the window's own frame origin does not count.
            p.x -= v->frame_.x();
            p.y -= v->frame_.y();
        }
    }
    if (!view)
        return p;
    // The way down undoes each frame offset and bounds origin along the target's chain.
    for (const View* v = view; v; v = v->superview()) {
        p.x -= v->frame_.x() - v->boundsOrigin_.x;
        p.y -= v->frame_.y() - v->boundsOrigin_.y;
    }
    return p;
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    return {convertPointToView(rect.origin, view), rect.size};
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    // A null view means the window.
    const View* from = view ? view : static_cast<const View*>(uiWindow());
    if (!from)
        return rect;
    return {from->convertPointToView(rect.origin, this), rect.size};
}

// ---- tree ----------------------------------------------------------------------------------

View* View::superview() const {
    // A View whose parent widget is not a View has no superview.
    return qobject_cast<View*>(parentWidget());
}

std::vector<View*> View::subviews() const {
    std::vector<View*> list;
    for (QObject* child : children())
        if (auto* v = qobject_cast<View*>(child))
            list.push_back(v);
    return list;
}

void View::addSubview(View* view) {
    insertSubviewAtIndex(view, -1);
}

void View::insertSubviewAtIndex(View* view, int index) {
    // A null view or the view itself is ignored.
    if (!view || view == this)
        return;
    view->attachTo(this, index);
}

void View::insertSubviewBelowSubview(View* view, View* sibling) {
    if (!sibling || sibling->superview() != this)
        return addSubview(view);
    const auto list = subviews();
    int index = int(std::find(list.begin(), list.end(), sibling) - list.begin());
    if (view && view->superview() == this) {
        const auto own = std::find(list.begin(), list.end(), view) - list.begin();
        // The index counts siblings without the moved view, as `attachTo` does. With [A, V, B] and
        // V moved below B, index 2 becomes 1, and others [A, B] give `stackUnder(B)`.
        if (own < index)
            --index;
    }
    insertSubviewAtIndex(view, index);
}

void View::insertSubviewAboveSubview(View* view, View* sibling) {
    if (!sibling || sibling->superview() != this)
        return addSubview(view);
    const auto list = subviews();
    int index = int(std::find(list.begin(), list.end(), sibling) - list.begin()) + 1;
    if (view && view->superview() == this) {
        const auto own = std::find(list.begin(), list.end(), view) - list.begin();
        if (own < index)
            --index;
    }
    insertSubviewAtIndex(view, index);
}

void View::bringSubviewToFront(View* view) {
    if (view && view->superview() == this)
        view->raise();
    // The border stays above every subview.
    if (borderOverlay_)
        borderOverlay_->raise();
}

void View::sendSubviewToBack(View* view) {
    if (view && view->superview() == this)
        view->lower();
}

void View::attachTo(View* superview, int index) {
    // The window is noted before the move so that Overlay learns of any change of window.
    Window* const before = Overlay::windowShowing(this);
    View* old = this->superview();
    // Re-inserting into the same superview only restacks the view, with no remove or add
    // notifications.
    if (old && old != superview)
        old->willRemoveSubview(this);
    if (old != superview) {
        setParent(superview);
        applyGeometry();
        applyVisibility();
    }
    // Stacking: Qt keeps children back to front; raise/stackUnder reorder that list.
    const auto list = superview->subviews();
    std::vector<View*> others;
    for (View* v : list)
        if (v != this)
            others.push_back(v);
    // A negative or too large index puts the view in front.
    if (index < 0 || index >= int(others.size()))
        raise();
    else
        stackUnder(others[std::size_t(index)]);
    if (superview->borderOverlay_)
        superview->borderOverlay_->raise();
    if (old != superview) {
        superview->didAddSubview(this);
        didMoveToSuperview();
        setNeedsLayout();
    }
    Overlay::moved(this, before);
}

void View::detachFromSuperview() {
    View* old = superview();
    if (!old)
        return;
    // The responder is resigned before the subtree leaves the tree, whether it is this view or a
    // descendant.
    if (isFirstResponder() ||
        (currentFirstResponder() && currentFirstResponder()->isDescendantOfView(this)))
        currentFirstResponder()->resignFirstResponder();
    Window* const before = Overlay::windowShowing(this);
    old->willRemoveSubview(this);
    // The widget becomes parentless here but is not deleted.
    setParent(nullptr);
    didMoveToSuperview();
    Overlay::moved(this, before);
}

void View::removeFromSuperview() {
    if (!superview())
        return;
    detachFromSuperview();
    // A removed view is deleted later unless it has been re-added, is owned by a controller or is
    // a Window.
    releaseIfOrphanLater();
}

std::unique_ptr<View> View::takeFromSuperview() {
    detachFromSuperview();
    // The caller owns the view now, and no deferred release is scheduled.
    return std::unique_ptr<View>(this);
}

void View::releaseIfOrphanLater() {
    if (ownedByController_)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again when the call runs, since the view may have been added somewhere in
            // the meantime.
            if (!parentWidget() && !ownedByController_ && !qobject_cast<Window*>(this))
                deleteLater();
        },
        Qt::QueuedConnection);
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview())
        if (v == view)
            return true;
    return false;
}

Window* View::uiWindow() const {
    const View* v = this;
    while (v->superview())
        v = v->superview();
    // A tree whose root is not a Window gives null.
    return qobject_cast<Window*>(const_cast<View*>(v));
}

View* View::viewWithTag(int tag) const {
    // Depth-first search: the view itself first, then the subviews from back to front.
    if (tag_ == tag)
        return const_cast<View*>(this);
    for (View* child : subviews())
        if (View* found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

// ---- look ----------------------------------------------------------------------------------

void View::setBackgroundColor(const Color& color) {
    background_ = color;
    update();
}

void View::setHidden(bool hidden) {
    Window* const before = Overlay::windowShowing(this);
    hidden_ = hidden;
    applyVisibility();
    Overlay::moved(this, before);
}

void View::setCovered(bool covered) {
    covered_ = covered;
    applyVisibility();
}

void View::applyVisibility() {
    // A top-level view (a window) is shown by its host, never here.
    if (parentWidget())
        QWidget::setVisible(!hidden_ && !covered_);
}

void View::setAlpha(double alpha) {
    // At full opacity the effect is removed; otherwise the existing opacity effect is reused.
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    if (alpha_ >= 1.0) {
        setGraphicsEffect(nullptr);
    } else {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha_);
    }
    // A nearly invisible view also stops taking touches.
    applyMouseTransparency();
}

void View::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    applyMask();
    update();
}

void View::setBorderWidth(double width) {
    borderWidth_ = width;
    updateBorder();
}

void View::setBorderColor(const Color& color) {
    borderColor_ = color;
    updateBorder();
}

void View::updateBorder() {
    // The border overlay is hidden rather than deleted, so later borders reuse it.
    if (borderWidth_ <= 0 || borderColor_.isClear()) {
        if (borderOverlay_)
            borderOverlay_->hide();
        return;
    }
    if (!borderOverlay_) {
        borderOverlay_ =
            new BorderOverlay(this, [this](QPainter& painter) { paintBorder(painter); });
        borderOverlay_->setGeometry(framePixelsOf(this));
    }
    borderOverlay_->show();
    borderOverlay_->raise();
    borderOverlay_->update();
}

void View::paintBorder(QPainter& painter) const {
    QPen pen(borderColor_.toQColor());
    // Widths below 1 are drawn 1 pixel wide. The stroke is inset by half its width so that it
    // stays inside the frame pixels.
    pen.setWidthF(std::max(1.0, borderWidth_));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double half = pen.widthF() / 2;
    const QRect frame = framePixelsOf(this);
    painter.drawRoundedRect(
        QRectF(0, 0, frame.width(), frame.height()).adjusted(half, half, -half, -half),
        cornerRadius_, cornerRadius_);
}

void View::setClipsToBounds(bool clips) {
    clips_ = clips;
    applyMask();
}

void View::applyMask() {
    // A mask is set only when the view clips and has rounded corners.
    if (!clips_ || cornerRadius_ <= 0) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(framePixelsOf(this)), cornerRadius_, cornerRadius_);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect frame = framePixelsOf(this);
    const QRectF pixels(frame);
    if (!background_.isClear()) {
        if (cornerRadius_ > 0) {
            QPainterPath path;
            path.addRoundedRect(pixels, cornerRadius_, cornerRadius_);
            painter.fillPath(path, background_.toQColor());
        } else {
            painter.fillRect(pixels, background_.toQColor());
        }
    }
    painter.save();
    // `drawRect` gets its origin at the frame's top-left, even when the widget grew for overflow.
    painter.translate(frame.topLeft());
    drawRect(painter, bounds());
    painter.restore();
}

void View::drawRect(QPainter&, const Rect&) {}

// ---- touches -------------------------------------------------------------------------------

void View::setUserInteractionEnabled(bool enabled) {
    interaction_ = enabled;
    applyMouseTransparency();
}

void View::applyMouseTransparency() {
    // Transparent widgets (and their subtrees) are skipped by Qt's hit test, so the touch lands on
    // what lies beneath, as a view that takes no touches lets it through.
    setAttribute(Qt::WA_TransparentForMouseEvents, !interaction_ || alpha_ < 0.01);
}

TapGestureRecognizer* View::addTapGestureRecognizer(std::function<void()> action) {
    auto recognizer = std::make_unique<TapGestureRecognizer>(std::move(action));
    // Recognizers are owned by the view; the returned pointer stays valid until the recognizer is
    // removed.
    recognizer->view_ = this;
    recognizers_.push_back(std::move(recognizer));
    return recognizers_.back().get();
}

void View::removeGestureRecognizer(TapGestureRecognizer* recognizer) {
    std::erase_if(recognizers_, [&](const auto& r) { return r.get() == recognizer; });
}

std::vector<TapGestureRecognizer*> View::gestureRecognizers() const {
    std::vector<TapGestureRecognizer*> list;
    for (const auto& r : recognizers_)
        list.push_back(r.get());
    return list;
}

TapGestureRecognizer* View::tapRecognizer(int taps) const {
    // Returns the first enabled recognizer with that tap count, in the order they were added.
    for (const auto& r : recognizers_)
        if (r->isEnabled() && r->numberOfTapsRequired() == taps)
            return r.get();
    return nullptr;
}

TapGestureRecognizer* View::deliverTapToRecognizers() {
    // Views that take no touches are skipped, and the nearest enabled single-tap recognizer up the
    // chain handles the tap.
    for (View* v = this; v; v = v->superview()) {
        if (!v->interaction_)
            continue;
        if (TapGestureRecognizer* r = v->tapRecognizer(1)) {
            r->recognize();
            return r;
        }
    }
    return nullptr;
}

// Any hidden, covered, nearly transparent or non-interactive ancestor makes the view untouchable.
bool View::isTouchableInTree() const {
    for (const View* v = this; v; v = v->superview())
        if (v->hidden_ || v->covered_ || v->alpha_ < 0.01 || !v->interaction_)
            return false;
    return true;
}

bool View::isVisibleInWindow() const {
    for (const View* v = this; v; v = v->superview())
        if (v->hidden_ || v->covered_ || v->alpha_ < 0.01)
            return false;
    // A view counts as visible only when it sits in a window.
    return uiWindow() != nullptr;
}

bool View::isReachable() const {
    return isTouchableInTree() && uiWindow();
}

bool View::isUnderFinger(const QMouseEvent* event) const {
    if (!isVisibleInWindow())
        return false;
    QWidget* top = window();
    // Qt's hit test from the top-level widget. Only when the topmost widget at the point is this
    // view or inside it does the view count, so a view covered by another does not.
    for (QWidget* w = top->childAt(mapTo(top, event->position().toPoint())); w;
         w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void View::mousePressEvent(QMouseEvent* event) {
    // Views without a tap recognizer ignore the press, so Qt passes it on to the parent.
    if (event->button() == Qt::LeftButton && (tapRecognizer(1) || tapRecognizer(2))) {
        pressed_ = true;
        handOff_.press(event);
        event->accept();
        return;
    }
    event->ignore();
}

void View::mouseMoveEvent(QMouseEvent* event) {
    if ((pressed_ || handOff_.isCarried()) && handOff_.move(this, event)) {
        // Once `handOff_.move` answers true the press counts as a drag, and the release will not
        // tap.
        pressed_ = false; // a drag, not a tap
        event->accept();
        return;
    }
    if (pressed_)
        event->accept();
    else
        event->ignore();
}

void View::mouseReleaseEvent(QMouseEvent* event) {
    // A release taken by `handOff_` ends here without a tap.
    if (handOff_.release()) {
        event->accept();
        return;
    }
    if (!pressed_) {
        event->ignore();
        return;
    }
    pressed_ = false;
    event->accept();
    // A tap needs the release inside the frame pixels (not the overflow room) and no other widget
    // on top at that point.
    if (framePixelsOf(this).contains(event->position().toPoint()) && isUnderFinger(event))
        if (TapGestureRecognizer* r = tapRecognizer(1))
            r->recognize();
}

void View::mouseDoubleClickEvent(QMouseEvent* event) {
    if (TapGestureRecognizer* r = tapRecognizer(2)) {
        event->accept();
        r->recognize();
        return;
    }
    // Without a double-tap recognizer, the second click counts as a new press, so two quick clicks
    // give two single taps.
    mousePressEvent(event);
}

// ---- layout --------------------------------------------------------------------------------

void View::setNeedsLayout() {
    needsLayout_ = true;
    if (layoutPosted_)
        return;
    // Calls before the event loop runs coalesce into one layout. The flag is cleared before the
    // layout so that `layoutSubviews` can post again.
    layoutPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            layoutPosted_ = false;
            layoutIfNeeded();
        },
        Qt::QueuedConnection);
}

void View::layoutIfNeeded() {
    if (needsLayout_ && textsWaitForFonts()) {
        // While waiting, `needsLayout_` stays true so the replay still lays the view out. The
        // subviews are visited either way.
        waitForFonts();
    } else if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    for (View* child : subviews())
        child->layoutIfNeeded();
}

namespace {
std::vector<QPointer<View>>& viewsWaitingForFonts() {
    static std::vector<QPointer<View>> views;
    return views;
}
} // namespace

void View::waitForFonts() {
    // Each view is registered only once until the replay.
    if (std::exchange(waitsForFonts_, true))
        return;
    viewsWaitingForFonts().emplace_back(this);
}

void View::layOutWhatWaitedForFonts() {
    auto& waiting = viewsWaitingForFonts();
    if (waiting.empty())
        return;
    Font::waitForSystemConfiguration();
    // The list is emptied first, so views that must wait again during the replay go into a fresh
    // list.
    const std::vector<QPointer<View>> views = std::exchange(waiting, {});
    std::vector<QPointer<View>> tops;
    for (const QPointer<View>& view : views) {
        if (!view)
            continue;
        view->waitsForFonts_ = false;
        // Only labels are placed again, since their overflow was held at 0 while fonts were
        // unread.
        if (qobject_cast<Label*>(view.data()))
            view->applyGeometry();
        View* top = view.data();
        while (top->superview())
            top = top->superview();
        // Each tree root is laid out once, however many of its views waited.
        if (std::find(tops.begin(), tops.end(), top) == tops.end())
            tops.emplace_back(top);
    }
    // From the top, so that a view is laid out after the one that sizes it.
    for (const QPointer<View>& top : tops)
        if (top)
            top->layoutIfNeeded();
}

Size View::sizeThatFits(const Size&) const {
    // The base size fits as it is, so `sizeToFit` leaves a plain view unchanged.
    return frame_.size;
}

void View::sizeToFit() {
    const Size fitted = sizeThatFits(frame_.size);
    setFrame({frame_.origin, fitted});
}

// ---- editing -------------------------------------------------------------------------------

View* View::currentFirstResponder() {
    return firstResponderSlot().data();
}

void View::setFirstResponder(View* view) {
    firstResponderSlot() = view;
}

bool View::isFirstResponder() const {
    return currentFirstResponder() == this;
}

bool View::becomeFirstResponder() {
    if (!canBecomeFirstResponder() || Overlay::keepsKeyboardFor(this))
        return false;
    View* current = currentFirstResponder();
    if (current == this)
        return true;
    // A responder that refuses to resign keeps the role, and this view does not get it.
    if (current && !current->resignFirstResponder())
        return false;
    setFirstResponder(this);
    return true;
}

bool View::resignFirstResponder() {
    // The base resign never refuses.
    if (isFirstResponder())
        setFirstResponder(nullptr);
    return true;
}

bool View::endEditing(bool) {
    View* current = currentFirstResponder();
    // Only a responder in this view's subtree is resigned; the bool argument is not used.
    if (!current || !current->isDescendantOfView(this))
        return false;
    return current->resignFirstResponder();
}

} // namespace ui
