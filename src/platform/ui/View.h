#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/DragHandOff.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace ui {

class Window;

enum class AutoresizingMask : unsigned {
    None = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};
constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
    return static_cast<AutoresizingMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool operator&(AutoresizingMask a, AutoresizingMask b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

// A rectangle of the screen with a double-precision model frame. The frame is the truth that
// layouts and tests read; the widget geometry follows it (snapped outward to whole pixels, so a
// 0.5-point hair line still covers a pixel row).
//
// Ownership: a view is owned by its superview (Qt parent). A view taken off its superview with
// removeFromSuperview() is deleted at the next turn of the event loop unless it was added to a
// superview again by then, or it is a screen controller's root view (the controller owns that).
// takeFromSuperview() hands a view to the caller instead.
class View : public QWidget {
    Q_OBJECT

public:
    explicit View(const Rect& frame = {});
    ~View() override;

    // Geometry.
    Rect frame() const { return frame_; }
    void setFrame(const Rect& frame);
    Rect bounds() const { return {boundsOrigin_, frame_.size}; }
    // The point of its own coordinates the view shows at its top left: scroll views move their
    // content so, and a view laid out in another's coordinates shows them from there.
    void setBoundsOrigin(Point origin);
    Point center() const { return frame_.center(); }
    void setCenter(Point center);
    AutoresizingMask autoresizingMask() const { return autoresizing_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizing_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    // Converts between this view's bounds and another view's (nullptr: the window's).
    Point convertPointToView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Rect convertRectFromView(const Rect& rect, const View* view) const;

    // The tree. Subviews are listed back to front.
    void addSubview(View* view);
    void insertSubviewAtIndex(View* view, int index);
    void insertSubviewBelowSubview(View* view, View* sibling);
    void insertSubviewAboveSubview(View* view, View* sibling);
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    void removeFromSuperview();
    std::unique_ptr<View> takeFromSuperview();
    View* superview() const;
    std::vector<View*> subviews() const;
    bool isDescendantOfView(const View* view) const; // true for the view itself
    // The window this view is in, or nullptr.
    Window* uiWindow() const;

    // Look.
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& color);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);
    // Also known as masking to bounds: with a corner radius the view and its subviews are cut to
    // the rounded shape.
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool clips);
    void setMasksToBounds(bool clips) { setClipsToBounds(clips); }
    // Redraws the view; subclasses that draw call it when their content changes.
    void setNeedsDisplay() { update(); }

    // Identity.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first, back to front) with the tag.
    View* viewWithTag(int tag) const;

    // Touches.
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool enabled);
    TapGestureRecognizer* addTapGestureRecognizer(std::function<void()> action);
    void removeGestureRecognizer(TapGestureRecognizer* recognizer);
    std::vector<TapGestureRecognizer*> gestureRecognizers() const;
    // Whether a member could see and touch this view now: it and every superview up to its window
    // are shown, not transparent and accept touches, and no screen covers it.
    bool isReachable() const;
    // The same without asking for a window: shown and touchable within its own tree.
    bool isTouchableInTree() const;
    // Whether a member could see it: it and its superviews are shown, not transparent and not
    // covered, up to a window.
    bool isVisibleInWindow() const;
    // Whether a finger where `event` is lands on this view or inside it. A touch whose view
    // something came over before the finger lifted (an alert, the next screen, the shield of a
    // change of screens) is no tap: the release still comes to the view the press went to.
    bool isUnderFinger(const QMouseEvent* event) const;
    // Offers a tap on this view to the tap recognizers of it and its superviews, nearest first.
    // Answers the recognizer that took it, or nullptr.
    TapGestureRecognizer* deliverTapToRecognizers();

    // Layout. layoutSubviews runs after setNeedsLayout (at the next turn of the event loop, or at
    // once through layoutIfNeeded), after a change of size and when the view gets a superview.
    // While the start's first frame is held and the system's font configuration is still read,
    // layouts (which measure texts) and a label's room past its frame wait for that frame, and the
    // views are made meanwhile: see layOutWhatWaitedForFonts.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(const Size& size) const;
    void sizeToFit();
    // Lays out the views whose layout waited for the font configuration, from the top view of
    // each, and gives each label that waited its room past the frame, once the configuration is
    // read (waiting for it). The first frame does this before it paints; nothing when nothing
    // waited. Main thread only.
    static void layOutWhatWaitedForFonts();

    // Editing: resigns the first responder when it is this view or inside it.
    bool endEditing(bool force);
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static View* currentFirstResponder();

protected:
    // Custom drawing in bounds coordinates, after the background and before the border.
    virtual void drawRect(QPainter& painter, const Rect& rect);
    virtual void didMoveToSuperview() {}
    virtual void didAddSubview(View*) {}
    virtual void willRemoveSubview(View*) {}
    // Hides the view from touches and painting without changing its hidden state (a screen
    // covered by a presented one, a screen under the top of a navigation stack).
    void setCovered(bool covered);
    bool isCovered() const { return covered_; }
    static void setFirstResponder(View* view);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // A press this view took that turns into a drag goes to the scroll view around it.
    DragHandOff handOff_;

private:
    friend class ViewController;
    friend class Window;
    void attachTo(View* superview, int index);
    void detachFromSuperview();
    void applyGeometry();
    // Puts this view on the list layOutWhatWaitedForFonts goes through (once).
    void waitForFonts();
    void applyVisibility();
    void applyMouseTransparency();
    void applyMask();
    void updateBorder();
    void paintBorder(QPainter& painter) const;
    void resizeSubviews(const Size& oldSize);
    void releaseIfOrphanLater();
    TapGestureRecognizer* tapRecognizer(int taps) const;

    Rect frame_;
    Point boundsOrigin_;
    Color background_ = Color::clearColor();
    Color borderColor_ = Color::blackColor();
    double alpha_ = 1.0;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    int tag_ = 0;
    AutoresizingMask autoresizing_ = AutoresizingMask::None;
    bool autoresizesSubviews_ = true;
    bool hidden_ = false;
    bool covered_ = false;
    bool opaque_ = false;
    bool clips_ = false;
    bool interaction_ = true;
    bool needsLayout_ = true;
    bool layoutPosted_ = false;
    bool waitsForFonts_ = false;
    bool ownedByController_ = false;
    bool pressed_ = false;
    std::vector<std::unique_ptr<TapGestureRecognizer>> recognizers_;
    // Draws the border above the subviews; made when a border is first set.
    QWidget* borderOverlay_ = nullptr;
};

} // namespace ui
