#include "platform/ui/Animation.h"

#include "platform/foundation/Dispatch.h"

namespace ui {

namespace {
double gScale = 1.0;
} // namespace

double Animation::durationScale() {
    return gScale;
}

void Animation::setDurationScale(double scale) {
    gScale = scale < 0 ? 0 : scale;
}

void Animation::animateWithDuration(double duration, std::function<void()> animations,
                                    std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, Options::None, std::move(animations), std::move(completion));
}

void Animation::animateWithDuration(double duration, double delay, std::function<void()> animations,
                                    std::function<void(bool)> completion) {
    animateWithDuration(duration, delay, Options::None, std::move(animations),
                        std::move(completion));
}

void Animation::animateWithDuration(double duration, double delay, Options,
                                    std::function<void()> animations,
                                    std::function<void(bool)> completion) {
    if (animations)
        animations();
    if (!completion)
        return;
    const double wait = (duration + delay) * gScale;
    ns::Dispatch::after(wait, nullptr, [completion = std::move(completion)] { completion(true); });
}

void Animation::transitionWithView(View*, double duration, Options options,
                                   std::function<void()> animations,
                                   std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, options, std::move(animations), std::move(completion));
}

} // namespace ui
