#pragma once

#include "platform/ui/DragHandOff.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;

namespace ui {

// The drag hand-off for the widgets that platform views wrap and that take presses for their own
// ends (a text view's editor selects, a web page selects its text): inside a scroll view that
// scrolls, a press on one of them waits to see what the finger does. Past a few points of
// movement the scroll view carries the drag, as it does from every other view, and the widget
// never hears of the press; a finger that lifts before is a tap, handed to the widget whole
// (its press, then its release). Views of the platform hand their drags on themselves
// (DragHandOff); outside scrolling content the widgets take their presses as ever.
//
// One watches every widget of the application (an event filter on it), made with the app window.
class ForeignDragHandOff : public QObject {
public:
    explicit ForeignDragHandOff(QObject* parent);
    ~ForeignDragHandOff() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressed(QWidget* widget, const QMouseEvent* event);
    void handOverTap(const QMouseEvent* release);

    QPointer<QWidget> widget_; // the wrapped widget pressed, while its press waits
    DragHandOff handOff_;
    QPointF pressAt_;
    QPointF pressScene_;
    QPointF pressGlobal_;
    Qt::KeyboardModifiers modifiers_;
    bool replaying_ = false;
};

} // namespace ui
