#pragma once

#include <functional>
#include <vector>

namespace ui {

class View;

// View animations. The end state is applied at once (frames and alphas are model values that
// layouts and tests read); the completion runs later on the main thread, after the duration and
// delay scaled by durationScale() (tests set the scale to 0 so completions only wait for the
// event loop). Nothing is interpolated on screen.
class Animation {
public:
    enum class Options : unsigned {
        None = 0,
        CurveEaseInOut = 0,
        TransitionFlipFromLeft = 1u << 20,
        TransitionFlipFromRight = 2u << 20,
        TransitionCrossDissolve = 5u << 20,
    };

    static void animateWithDuration(double duration, std::function<void()> animations,
                                    std::function<void(bool)> completion = {});
    static void animateWithDuration(double duration, double delay, std::function<void()> animations,
                                    std::function<void(bool)> completion = {});
    static void animateWithDuration(double duration, double delay, Options options,
                                    std::function<void()> animations,
                                    std::function<void(bool)> completion = {});
    // A transition of a view's content (a flip, a cross-fade): the same rules.
    static void transitionWithView(View* view, double duration, Options options,
                                   std::function<void()> animations,
                                   std::function<void(bool)> completion = {});

    // A key-frame animation of where the view is drawn along x (its layer's translation): off
    // its frame by the `offsets` in points at even steps over `duration` (scaled as above),
    // linear between them, the first at once; then at its frame again. The frame never moves.
    static void animateTranslationX(View* view, std::vector<double> offsets, double duration);

    static double durationScale();
    static void setDurationScale(double scale);
};

} // namespace ui
