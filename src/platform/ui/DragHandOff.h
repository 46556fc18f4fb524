#pragma once

#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace ui {

// A press on a view inside scrolling content that turns into a drag, as a finger on a phone
// scrolls whatever it lands on: past a few points of movement the nearest scroll view around the
// pressed view that scrolls carries the drag to its release, and the press is no tap. Positions
// are read in screen coordinates, since the carried drag moves the pressed view under the finger.
class DragHandOff {
public:
    void press(const QMouseEvent* event);
    // Answers whether the press is (now) carried as a drag; `pressed` is the view pressed.
    bool move(const QWidget* pressed, const QMouseEvent* event);
    // Ends the press; answers whether it was carried as a drag.
    bool release();
    bool isCarried() const { return carrier_ != nullptr; }

private:
    QPointer<QWidget> carrier_;
    QPointF pressAt_;
    QPointF lastAt_;
    bool pressing_ = false;
};

} // namespace ui
