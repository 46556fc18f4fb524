#include "platform/kit/WebProgressView.h"

#include "platform/ui/Animation.h"

#include <algorithm>

namespace kit {

namespace {
// The platform's default tint, until the owner colours the bar.
constexpr ui::Color kDefaultBarColor = ui::Color::rgb(22, 126, 251);
} // namespace

WebProgressView::WebProgressView(const ui::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    bar_ = new ui::View(barFrame());
    bar_->setBackgroundColor(kDefaultBarColor);
    bar_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    addSubview(bar_);
}

// Animations apply their end state inside the call (the screen layer draws no frames between),
// so the blocks may use this view directly.
void WebProgressView::setProgress(double progress, bool animated) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    ui::Animation::animateWithDuration(animated ? BarAnimationDuration : 0,
                                       [this] { bar_->setFrame(barFrame()); });
    if (progress_ >= 1)
        ui::Animation::animateWithDuration(animated ? FadeAnimationDuration : 0,
                                           animated ? FadeOutDelay : 0,
                                           [this] { bar_->setAlpha(0); });
    else
        bar_->setAlpha(1);
}

void WebProgressView::layoutSubviews() {
    bar_->setFrame(barFrame());
}

ui::Rect WebProgressView::barFrame() const {
    const ui::Rect b = bounds();
    return {0, 0, b.width() * progress_, b.height()};
}

} // namespace kit
