#pragma once

#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>
#include <vector>

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewWillBeginDragging(ScrollView*) {}
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView*, bool /*decelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView*) {}
};

// A view whose subviews form a content area larger than itself. The content offset is the
// bounds origin: the point of the content shown at the view's top-left corner. A member drags the
// content with the mouse (past the edges while dragging; it springs back on release, or to the
// nearest page when paging) or turns the wheel. Observers that are not the delegate (pull-to-
// refresh) follow the signals. A scroll view whose scrolling is off hands a drag that starts on it
// to the nearest scroll view around it that scrolls (DragHandOff), as views that take presses do.
class ScrollView : public View {
    Q_OBJECT

public:
    explicit ScrollView(const Rect& frame = {});

    Size contentSize() const { return contentSize_; }
    void setContentSize(const Size& size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(const EdgeInsets& inset);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
    // The offsets that show the content with its insets and nothing beyond.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls the least distance that shows `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return bounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { bounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return bounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { bounceHorizontal_ = bounce; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }

    ScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    // A drag as the member's finger makes it; the mouse goes through these, and so can tests.
    bool isDragging() const { return dragging_; }
    void beginDragging();
    void dragBy(double dx, double dy);
    void endDragging();

    // A member's tap at a point of the content on `hit` (the deepest view under the finger): the
    // tap recognizers of `hit` and its superviews go first; a tap none of them takes goes to the
    // scroll view (a table selects the row). Answers whether anything took the tap.
    bool tapContent(View* hit, Point point);

    // The rows of the content (from, to) that show through this view and every scroll view
    // around it; inside such scroll views grown by `margin` at both ends, kept within the
    // bounds, and empty (to <= from) when none shows. From the first call on, a scroll or a change
    // of size of those scroll views, or a move of this view, calls enclosingAreaDidChange().
    std::pair<double, double> shownContentRows(double margin);

signals:
    void didScroll();
    void willBeginDragging();
    void didEndDragging();
    void contentSizeChanged();
    void contentInsetChanged();

protected:
    // A tap that no tap recognizer took, at a point of the content; answers whether it was used.
    virtual bool didTapContent(Point) { return false; }
    virtual void contentOffsetDidChange() {}
    // What shownContentRows() answers may have changed.
    virtual void enclosingAreaDidChange() {}
    Point clampedOffset(Point offset) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyOffset(Point offset);
    void watchEnclosing(std::vector<ScrollView*> enclosing);

    WeakDelegate<ScrollViewDelegate> delegate_;
    Size contentSize_;
    EdgeInsets inset_;
    EdgeInsets indicatorInsets_;
    QPointF pressAt_;
    QPointF lastAt_;
    std::vector<QPointer<ScrollView>> enclosing_;
    bool watching_ = false;
    bool pressing_ = false;
    bool dragging_ = false;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool bounceVertical_ = false;
    bool bounceHorizontal_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;
};

} // namespace ui
