/*
 * An application-wide event filter holds back left presses on widgets that are not platform Views
 * but sit inside a scroll view that scrolls. While the press is held, the filter swallows that
 * widget's moves and feeds them to a DragHandOff. On release, a carried drag simply ends;
 * otherwise handOverTap replays the stored press and then the release to the widget. replaying_
 * lets those replayed events pass through the filter untouched.
 */
#include "platform/ui/ForeignDragHandOff.h"

#include "platform/ui/ScrollView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <utility>

namespace ui {

namespace {

// Whether a scroll view around `widget` scrolls and so may carry a drag begun on it.
bool insideScrollingContent(const QWidget* widget) {
    // Starts at the parent, so a pressed scroll view does not count itself; any scrolling ancestor
    // qualifies, not only the nearest.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<ScrollView*>(w); scroll && scroll->isScrollEnabled())
            return true;
    return false;
}

bool isMouseButtonEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
           type == QEvent::MouseButtonRelease;
}

} // namespace

ForeignDragHandOff::ForeignDragHandOff(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

ForeignDragHandOff::~ForeignDragHandOff() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ForeignDragHandOff::eventFilter(QObject* watched, QEvent* event) {
    // Without replaying_, the press sent by handOverTap would be caught and held again; mouse
    // events on non-widget objects pass.
    if (replaying_ || !isMouseButtonEvent(event->type()) || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return pressed(widget, mouse);
    case QEvent::MouseMove:
        // Moves for other widgets pass through, as do all moves once the held widget is gone and
        // widget_ has become null.
        if (!widget_ || widget != widget_)
            return false;
        handOff_.move(widget, mouse);
        // Every move of the held press is swallowed, carried or not, so the widget never sees a
        // move before its press.
        return true;
    default: // the release
        if (!widget_ || widget != widget_)
            return false;
        // release() answers false when movement never passed the drag threshold; that press is a
        // tap.
        if (!handOff_.release())
            handOverTap(mouse);
        widget_ = nullptr;
        return true;
    }
}

bool ForeignDragHandOff::pressed(QWidget* widget, const QMouseEvent* event) {
    // Cleared first, so a press that is declined also drops any earlier held press.
    widget_ = nullptr;
    // Platform views take their presses (or leave them to their superviews) themselves.
    if (event->button() != Qt::LeftButton || qobject_cast<View*>(widget) ||
        !insideScrollingContent(widget))
        return false;
    widget_ = widget;
    pressAt_ = event->position();
    pressScene_ = event->scenePosition();
    pressGlobal_ = event->globalPosition();
    modifiers_ = event->modifiers();
    handOff_.press(event);
    return true;
}

// The press held back, then the release, as the widget would have had them.
void ForeignDragHandOff::handOverTap(const QMouseEvent* release) {
    // Held in a QPointer because the replayed press may destroy the widget; the release is then
    // not sent.
    QPointer<QWidget> widget = widget_;
    replaying_ = true;
    // The press reports the left button as held; the release built below reports no buttons left
    // down.
    QMouseEvent press(QEvent::MouseButtonPress, pressAt_, pressScene_, pressGlobal_, Qt::LeftButton,
                      Qt::LeftButton, modifiers_);
    QCoreApplication::sendEvent(widget, &press);
    if (widget) {
        QMouseEvent lift(QEvent::MouseButtonRelease, release->position(), release->scenePosition(),
                         release->globalPosition(), Qt::LeftButton, Qt::NoButton,
                         release->modifiers());
        QCoreApplication::sendEvent(widget, &lift);
    }
    replaying_ = false;
}

} // namespace ui
