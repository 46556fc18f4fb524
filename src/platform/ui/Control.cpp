#include "platform/ui/Control.h"

#include <QMouseEvent>
#include <QPointer>
#include <utility>

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::addTarget(std::function<void()> action, ControlEvent events) {
    if (action)
        targets_.push_back({events, std::move(action)});
}

bool Control::hasTargetsForEvent(ControlEvent event) const {
    for (const auto& t : targets_)
        if (t.events & event)
            return true;
    return false;
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // An action may close the screen that holds this control, or change the targets: run a copy
    // and stop once the control is gone.
    const auto targets = targets_;
    QPointer<Control> self(this);
    for (const auto& t : targets) {
        if (!self)
            return;
        if (t.events & events)
            t.action();
    }
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (!enabled)
        highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

ControlState Control::state() const {
    ControlState s = ControlState::Normal;
    if (highlighted_)
        s = s | ControlState::Highlighted;
    if (!enabled_)
        s = s | ControlState::Disabled;
    if (selected_)
        s = s | ControlState::Selected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    vAlign_ = a;
    setNeedsLayout();
}

void Control::stateDidChange() {
    setNeedsLayout();
    update();
}

bool Control::performTap() {
    if (!enabled_)
        return false;
    QPointer<Control> self(this);
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    if (!self)
        return true;
    setHighlighted(false);
    if (enabled_ && isTouchableInTree())
        sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

void Control::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !enabled_) {
        event->accept(); // a disabled control still takes the touch, as on the phone
        return;
    }
    event->accept();
    tracking_ = true;
    handOff_.press(event);
    QPointer<Control> self(this);
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    // A touch-down that covered the control (another screen presented over it) cancels the
    // touch: the control lets go of its highlight, and no touch-up follows.
    if (self && !isTouchableInTree()) {
        tracking_ = false;
        setHighlighted(false);
    }
}

void Control::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Inside scrolling content a drag scrolls, and the touch is no longer the control's.
    if ((tracking_ || handOff_.isCarried()) && handOff_.move(this, event)) {
        if (std::exchange(tracking_, false))
            setHighlighted(false);
        return;
    }
    if (tracking_)
        setHighlighted(rect().contains(event->position().toPoint()));
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (handOff_.release())
        return;
    if (!tracking_)
        return;
    tracking_ = false;
    setHighlighted(false);
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && !isUnderFinger(event))
        return; // something came over the control: the touch is cancelled
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside
                                       : ControlEvent::TouchUpOutside);
}

} // namespace ui
