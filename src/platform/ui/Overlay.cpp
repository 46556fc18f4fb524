/*
 * Tracks which window each overlay is shown in and, on every change, holds that window's touches
 * and takes the keyboard from the field beneath or gives it back. View reports tree and visibility
 * changes through moved(), which calls wentAway() for the old window and cameUp() for the new one.
 * keyboardBefore_ carries the field between the two, set either on coming up or by
 * keepsKeyboardFor().
 */
#include "platform/ui/Overlay.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/TransitionHold.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace ui {

Overlay::Overlay(const Rect& frame) : View(frame) {}

Overlay::~Overlay() = default;

Overlay* Overlay::inFrontOf(const View* view) {
    // Climbs the ancestors. At each level, the siblings after `v` in the subview list lie above
    // it.
    for (const View* v = view; v && v->superview(); v = v->superview()) {
        const auto siblings = v->superview()->subviews();
        const auto own = std::find(siblings.begin(), siblings.end(), v);
        for (auto above = own + 1; above != siblings.end(); ++above)
            if (auto* overlay = qobject_cast<Overlay*>(*above); overlay && !overlay->isHidden())
                return overlay;
    }
    return nullptr;
}

bool Overlay::keepsKeyboardFor(View* view) {
    Overlay* overlay = inFrontOf(view);
    if (!overlay)
        return false;
    overlay->keyboardBefore_ = view;
    return true;
}

Window* Overlay::windowShowing(const View* view) {
    const auto* overlay = qobject_cast<const Overlay*>(view);
    return overlay && !overlay->isHidden() ? overlay->uiWindow() : nullptr;
}

void Overlay::moved(View* view, Window* before) {
    auto* overlay = qobject_cast<Overlay*>(view);
    Window* const after = windowShowing(view);
    // A view that is not an overlay, or whose window did not change, needs nothing. A move from
    // one window to another runs both halves.
    if (!overlay || before == after)
        return;
    if (before)
        overlay->wentAway(before);
    if (after)
        overlay->cameUp(after);
}

void Overlay::cameUp(Window* window) {
    TransitionHold::hold(window);
    View* responder = currentFirstResponder();
    // A responder inside the overlay, or in another window, keeps the keyboard.
    if (responder && !responder->isDescendantOfView(this) && responder->uiWindow() == window) {
        keyboardBefore_ = responder;
        responder->resignFirstResponder();
    }
    // Keys typed now come here and go no further.
    setFocus(Qt::OtherFocusReason);
}

void Overlay::wentAway(Window* window) {
    TransitionHold::hold(window);
    const QPointer<View> field = std::exchange(keyboardBefore_, nullptr);
    if (!field)
        return;
    // After the closing tap's own action, which may have taken the member elsewhere.
    ns::Dispatch::main(field, [field] {
        if (field->isReachable() && !currentFirstResponder())
            field->becomeFirstResponder();
    });
}

} // namespace ui
