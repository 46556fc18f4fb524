#pragma once

#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one per page, the current one highlighted. A tap left or right of the current
// dot moves one page that way and sends ValueChanged.
class PageControl : public Control {
    Q_OBJECT

public:
    explicit PageControl(const Rect& frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSingle_; }
    void setHidesForSinglePage(bool hides);
    Color pageIndicatorTintColor() const { return dot_; }
    void setPageIndicatorTintColor(const Color& color);
    Color currentPageIndicatorTintColor() const { return currentDot_; }
    void setCurrentPageIndicatorTintColor(const Color& color);

    Size sizeForNumberOfPages(int pages) const;
    // Where dot `page` is drawn, in bounds coordinates.
    Rect rectForDot(int page) const;

protected:
    void drawRect(QPainter& painter, const Rect& rect) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshVisibility();

    Color dot_ = Color::colorWithWhite(1.0, 0.35);
    Color currentDot_ = Color::whiteColor();
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSingle_ = false;
};

} // namespace ui
