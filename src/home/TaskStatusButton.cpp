/*
 * Places a status button's title and arrow from the button's own frame.
 */
#include "home/TaskStatusButton.h"

TaskStatusButton::TaskStatusButton(const ui::Rect& frame) : ui::Button(frame) {}

void TaskStatusButton::setShowImage(bool show) {
    showImage_ = show;
    // Both rectangles are read from the frame and showImage_, so layout must run again.
    setNeedsLayout();
}

ui::Rect TaskStatusButton::imageRectForContentRect(const ui::Rect&) const {
    const double w = frame().width();
    const double h = frame().height();
    return {(w - 13) / 2, h / 2 + 5, 13, 8};
}

ui::Rect TaskStatusButton::titleRectForContentRect(const ui::Rect&) const {
    const double w = frame().width();
    const double h = frame().height();
    // Example, height 60: with the arrow the title spans 10 to 30 and the arrow 35 to 43; without
    // it the title spans 15 to 45.
    return showImage_ ? ui::Rect{0, 10, w, h / 2 - 10} : ui::Rect{0, h / 4, w, h / 2};
}
