#pragma once

#include <functional>

namespace ui {

class View;

// Recognises a tap on its view (or on a descendant that does not handle the tap itself, such as
// a label or the content of a scroll view). Owned by the view it is added to.
class TapGestureRecognizer {
public:
    explicit TapGestureRecognizer(std::function<void()> action) : action_(std::move(action)) {}

    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    // When true (the default), a tap this recognizer takes is not also handled by the view under
    // the finger (a table row is then not selected).
    bool cancelsTouchesInView() const { return cancelsTouches_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouches_ = cancels; }

    // Runs the action as a recognised tap would.
    void recognize() {
        if (enabled_ && action_)
            action_();
    }

private:
    friend class View;
    std::function<void()> action_;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
    int tapsRequired_ = 1;
};

} // namespace ui
