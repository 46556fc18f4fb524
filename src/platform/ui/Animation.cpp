/*
 * Applies animation blocks at once and delays only the completion, by the duration times a
 * process-wide scale. animateTranslationX is the one timed motion: it slides a view's widget
 * through a list of horizontal offsets, then puts it back at its frame.
 */
#include "platform/ui/Animation.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
double gScale = 1.0;
} // namespace

double Animation::durationScale() {
    return gScale;
}

void Animation::setDurationScale(double scale) {
    // Negative scales become 0, so waits shrink to zero and translations go straight to resetting
    // the frame.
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
    // Options are ignored and the completion always gets true, after (duration + delay) × scale:
    // 0.3 s with 0.2 s delay at scale 2 waits 1 s.
    if (animations)
        animations();
    if (!completion)
        return;
    const double wait = (duration + delay) * gScale;
    ns::Dispatch::after(wait, nullptr, [completion = std::move(completion)] { completion(true); });
}

void Animation::animateTranslationX(View* view, std::vector<double> offsets, double duration) {
    if (!view || offsets.empty())
        return;
    // The view's widget is moved off the frame's place; setting the frame again puts it back.
    const QPointer<View> shown(view);
    const QPoint rest = view->pos();
    const auto drawAt = [shown, rest](double dx) {
        if (shown)
            shown->move(rest + QPoint(int(std::lround(dx)), 0));
    };
    const auto drawAtFrame = [shown] {
        if (shown)
            shown->setFrame(shown->frame());
    };
    drawAt(offsets.front());
    const int ms = int(std::lround(duration * gScale * 1000));
    // With no time or a single offset there is nothing to interpolate; the view holds the first
    // offset until the frame is reset on the main queue.
    if (ms <= 0 || offsets.size() < 2) {
        ns::Dispatch::main(view, drawAtFrame);
        return;
    }
    auto* running = new QVariantAnimation(view);
    running->setStartValue(0.0);
    running->setEndValue(1.0);
    running->setDuration(ms);
    QObject::connect(running, &QVariantAnimation::valueChanged, view,
                     [drawAt, offsets = std::move(offsets)](const QVariant& value) {
                         // Progress maps onto the gaps between offsets: {0, 10, -10} at 0.75 gives
                         // at 1.5, step 1, part 0.5, dx 0. The min keeps step + 1 in range when
                         // progress reaches 1.
                         const double at = value.toDouble() * double(offsets.size() - 1);
                         const auto step = std::min(offsets.size() - 2, std::size_t(at));
                         const double part = at - double(step);
                         drawAt(offsets[step] + (offsets[step + 1] - offsets[step]) * part);
                     });
    // Once finished the widget goes back to its frame's place; the view owns the animation, which
    // deletes itself on stopping.
    QObject::connect(running, &QVariantAnimation::finished, view, drawAtFrame);
    running->start(QAbstractAnimation::DeleteWhenStopped);
}

// The view is not used; this runs as animateWithDuration with the same options.
void Animation::transitionWithView(View*, double duration, Options options,
                                   std::function<void()> animations,
                                   std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, options, std::move(animations), std::move(completion));
}

} // namespace ui
