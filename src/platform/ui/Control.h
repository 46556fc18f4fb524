#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllEvents = 0xFFFFFFFFu,
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool operator&(ControlEvent a, ControlEvent b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

// Control states combine as flags; Normal is the absence of the others.
enum class ControlState : unsigned {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};
constexpr ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool operator&(ControlState a, ControlState b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that sends actions for events: a press sends TouchDown, lifting the finger inside sends
// TouchUpInside (outside: TouchUpOutside). Actions run in the order they were added.
class Control : public View {
    Q_OBJECT

public:
    explicit Control(const Rect& frame = {});

    void addTarget(std::function<void()> action, ControlEvent events);
    void removeAllTargets() { targets_.clear(); }
    bool hasTargetsForEvent(ControlEvent event) const;
    void sendActionsForControlEvents(ControlEvent events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ControlState state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // A member's tap: TouchDown, then TouchUpInside unless a TouchDown action disabled, hid or
    // removed the control. Does nothing on a disabled control. Answers whether it was delivered.
    virtual bool performTap();

protected:
    // Called after enabled, selected or highlighted changed.
    virtual void stateDidChange();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Target {
        ControlEvent events;
        std::function<void()> action;
    };
    std::vector<Target> targets_;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

} // namespace ui
