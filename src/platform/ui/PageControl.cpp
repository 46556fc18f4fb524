/*
 * Draws one dot per page, the row centred in the bounds, and turns a tap beside the current dot
 * into a one-page step. The page count and current page stay clamped, so current_ is a valid
 * index, or 0 when there are no pages.
 */
#include "platform/ui/PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {
constexpr double kDot = 7;
constexpr double kDotSpacing = 9;
} // namespace

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Shrinking the count pulls the current page in: with 5 pages on page 4, setting 3 pages
    // leaves page 2.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    refreshVisibility();
    update();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSingle_ = hides;
    refreshVisibility();
}

void PageControl::refreshVisibility() {
    if (hidesForSingle_)
        setHidden(pages_ <= 1);
}

void PageControl::setPageIndicatorTintColor(const Color& color) {
    dot_ = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color) {
    currentDot_ = color;
    update();
}

Size PageControl::sizeForNumberOfPages(int pages) const {
    // For three pages the size is 3 * 7 + 2 * 9 = 39 points wide and 37 high.
    return {pages <= 0 ? 0 : pages * kDot + (pages - 1) * kDotSpacing, 37};
}

Rect PageControl::rectForDot(int page) const {
    const double total = sizeForNumberOfPages(pages_).width;
    // In bounds 100 wide with 3 pages, dot 0 starts at (100 - 39) / 2 = 30.5 and dot 1 at 30.5 +
    // 16 = 46.5.
    const double x = (bounds().width() - total) / 2 + page * (kDot + kDotSpacing);
    return {x, (bounds().height() - kDot) / 2, kDot, kDot};
}

void PageControl::drawRect(QPainter& painter, const Rect&) {
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < pages_; ++i) {
        painter.setBrush((i == current_ ? currentDot_ : dot_).toQColor());
        painter.drawEllipse(rectForDot(i).toQRectF());
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    const double x = event->position().x();
    const Rect dot = rectForDot(current_);
    const int before = current_;
    if (x < dot.minX())
        setCurrentPage(current_ - 1);
    else if (x > dot.maxX())
        setCurrentPage(current_ + 1);
    Control::mouseReleaseEvent(event);
    // setCurrentPage clamps, so a tap left of the first dot leaves the page unchanged and sends
    // nothing.
    if (current_ != before)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
}

} // namespace ui
