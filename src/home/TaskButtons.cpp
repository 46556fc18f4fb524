/*
 * Fixes where the two task buttons draw their picture and title, using the button's own frame and
 * ignoring the content rectangle passed in.
 */
#include "home/TaskButtons.h"

PictureTaskButton::PictureTaskButton(const ui::Rect& frame) : NoHighLightedButton(frame) {}

ui::Rect PictureTaskButton::imageRectForContentRect(const ui::Rect&) const {
    // Pinned to the top-left corner, not centred.
    return {0, 0, 40, 40};
}

ui::Rect PictureTaskButton::titleRectForContentRect(const ui::Rect&) const {
    return {0, 40, frame().width(), frame().height() - 40};
}

TaskScanButton::TaskScanButton(const ui::Rect& frame) : NoHighLightedButton(frame) {}

ui::Rect TaskScanButton::imageRectForContentRect(const ui::Rect&) const {
    // Centred: a 60-wide button puts the picture at x 15.
    return {(frame().width() - 30) / 2, 0, 30, 30};
}

// The whole width: the title is wider than the picture.
ui::Rect TaskScanButton::titleRectForContentRect(const ui::Rect&) const {
    return {0, 30, frame().width(), frame().height() - 30};
}
