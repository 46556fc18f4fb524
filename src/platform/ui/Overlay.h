#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace ui {

// A view that comes over the screen and takes its own taps: an alert, a sheet, a menu, a panel,
// a picker. It is shown while it stands in a window and is not hidden. Coming up and going, it
// holds the window's touches for the transition's time as a change of screens does
// (TransitionHold), so the second tap of a double tap on the button that closed it reaches
// nothing underneath, and a tap that lands as it comes up does not answer it. While it is shown
// it has the keyboard: the text field under it lets the keyboard go and cannot take it back, and
// keys typed meanwhile come to the overlay, which drops them. When it goes, the field that had the
// keyboard as it came up takes it back if a member can still reach that field and nothing else
// has taken the keyboard.
class Overlay : public View {
    Q_OBJECT

public:
    explicit Overlay(const Rect& frame = {});
    ~Overlay() override;

    // A field asked to take the keyboard while an overlay stands in front of it: true when one
    // does, and then the field takes the keyboard once that overlay goes, as one that had it
    // before the overlay came would (an alert that asks for a field's text, the field given the
    // keyboard behind it).
    static bool keepsKeyboardFor(View* view);

    // For View: the window `view` is shown in when it is an overlay (else nullptr), and the
    // news that this may have changed from `before` (the tree changed or it was hidden).
    static Window* windowShowing(const View* view);
    static void moved(View* view, Window* before);

private:
    // The shown overlay in front of `view`, the nearest to it first; nullptr when none is.
    static Overlay* inFrontOf(const View* view);
    void cameUp(Window* window);
    void wentAway(Window* window);

    QPointer<View> keyboardBefore_;
};

} // namespace ui
