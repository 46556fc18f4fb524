#pragma once

namespace ui {

class View;

// While the screens of a window change (a push or a pop, a presentation or its dismissal, a new
// root) the window takes no touches for the change's time, as a phone takes none while its
// screens slide: a finger that lands meanwhile (the second tap of a double tap on a button whose
// screen closed at once) reaches neither the screen going nor the one coming.
namespace TransitionHold {

// The time a change of screens takes, before the animations' duration scale.
inline constexpr double Seconds = 0.35;

// Holds touches off the window `view` is in (nothing when it is in none) until the change's
// time, scaled as animations are, has passed; a further change holds them longer.
void hold(View* view);
// Whether the window that `view` is in takes no touches now.
bool isHolding(const View* view);

} // namespace TransitionHold

} // namespace ui
