#pragma once

#include "platform/ui/View.h"

namespace kit {

// The thin page-load bar: a strip whose coloured part (progressBarView) covers `progress` of its
// width from the left. Once the load is complete (progress 1) the strip fades out; the next
// progress below 1 shows it again. Takes no touches.
class WebProgressView : public ui::View {
    Q_OBJECT

public:
    static constexpr double FadeOutDelay = 0.1;
    static constexpr double FadeAnimationDuration = 0.27;
    static constexpr double BarAnimationDuration = 0.27;

    explicit WebProgressView(const ui::Rect& frame = {});

    // The coloured part; set its background colour to colour the bar.
    ui::View* progressBarView() const { return bar_; }
    double progress() const { return progress_; }
    // Kept within 0..1.
    void setProgress(double progress, bool animated);

    void layoutSubviews() override;

private:
    ui::Rect barFrame() const;

    ui::View* bar_ = nullptr;
    double progress_ = 0;
};

} // namespace kit
