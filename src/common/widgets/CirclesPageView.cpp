/*
 * Keeps two parallel lists, circle start frames and target sizes, which subclasses fill through
 * setupFrameWithPositionX and addSizeStrWithWidth. addCircles then turns the frames into hidden
 * image views tagged from 1. StartAnim looks a circle up by tag, animates it from its 1 x 1 square
 * to its target size, and on chained pages schedules the next index through after. The delay of
 * after follows the animation duration scale.
 */
#include "common/widgets/CirclesPageView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"

namespace {
constexpr double kGrowSeconds = 0.3;
constexpr double kNextCircleSeconds = 0.1;
} // namespace

CirclesPageView::CirclesPageView(const ui::Rect& frame, const ui::Color& background,
                                 QString circleFormat, bool chained)
    : ui::View(frame), circleFormat_(std::move(circleFormat)), chained_(chained) {
    setBackgroundColor(background);
}

ui::ImageView* CirclesPageView::imageView(const QString& name, const ui::Rect& frame) {
    auto* view = new ui::ImageView(frame);
    view->setImage(ui::Image::imageNamed(name));
    return view;
}

void CirclesPageView::setCenterX(ui::View* view, double x) {
    view->setCenter({x, view->center().y});
}

void CirclesPageView::setupFrameWithPositionX(double x, double y) {
    // Worked example: on a 375 x 667 page, design point (160, 284) lands at (187.5, 333.5).
    frameArryM_.push_back({designX(x), designY(y), 1, 1});
}

void CirclesPageView::addSizeStrWithWidth(int width, int height) {
    sizeArryM_.push_back(SizeModel::withSize(width, height));
}

void CirclesPageView::addCircles() {
    // Tag k and image name circleFormat_.arg(k) both count from 1, so circle index i is tag i + 1.
    for (int k = 1; k <= int(frameArryM_.size()); ++k) {
        auto* circle = imageView(circleFormat_.arg(k), frameArryM_[std::size_t(k - 1)]);
        circle->setTag(k);
        circle->setHidden(true);
        addSubview(circle);
    }
}

ui::ImageView* CirclesPageView::circle(int index) const {
    // qobject_cast gives null when no view has the tag or the view is not an image view, and
    // StartAnim checks for that.
    return qobject_cast<ui::ImageView*>(viewWithTag(index + 1));
}

void CirclesPageView::after(double seconds, std::function<void()> step) {
    // The delay is multiplied by the scale, e.g. 0.1 s at a scale of 2 waits 0.2 s.
    ns::Dispatch::after(seconds * ui::Animation::durationScale(), this, std::move(step));
}

void CirclesPageView::StartAnim(int index) {
    // An out-of-range index, or a size list shorter than the frames, ends the chain quietly.
    if (index < 0 || index >= circleCount() || index >= int(sizeArryM_.size()))
        return;
    ui::ImageView* view = circle(index);
    if (!view)
        return;
    // The 1 x 1 start square grows about its centre to the target size in points.
    const ui::Rect start = frameArryM_[std::size_t(index)];
    const SizeModel& size = sizeArryM_[std::size_t(index)];
    const double w = size.SizeWidth.toDouble();
    const double h = size.SizeHeight.toDouble();
    const ui::Point c = start.center();
    // The target frame is centred on the stored start square, not on the view's current frame,
    // e.g. a 40 x 30 target around (100, 200) becomes (80, 185, 40, 30).
    ui::Animation::animateWithDuration(kGrowSeconds, [view, c, w, h] {
        view->setHidden(false);
        view->setFrame({c.x - w / 2, c.y - h / 2, w, h});
    });
    // The next circle starts 0.1 s after this one begins, not after it ends, so the growths
    // overlap.
    if (chained_ && index + 1 < circleCount())
        after(kNextCircleSeconds, [this, index] { StartAnim(index + 1); });
}
