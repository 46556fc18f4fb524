#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <QString>

namespace kit {

// A horizontal bar filled from the left by `progress` (0 to 1; anything else, NaN included, is
// kept within that range), with an optional share text "%.0f%%" drawn inside the filled part
// when that part is wider than 40 points. It draws a plain fill: no stripes, gradient, inner
// shadow, stroke or animation.
class StripedProgressBar : public ui::View {
    Q_OBJECT

public:
    explicit StripedProgressBar(const ui::Rect& frame = {});

    double progress() const { return progress_; }
    void setProgress(double progress);
    ui::Color barColor() const { return barColor_; }
    void setBarColor(const ui::Color& color);
    ui::Color percentTextColor() const { return textColor_; }
    void setPercentTextColor(const ui::Color& color);
    bool showsPercentText() const { return showsText_; }
    void setShowsPercentText(bool shows);

    // The width of the filled part.
    double filledWidth() const;
    // The share text as drawn now; empty when the filled part is too narrow or the text is off.
    QString percentText() const;

    static constexpr double MinWidthForText = 40;

protected:
    void drawRect(QPainter& painter, const ui::Rect& rect) override;

private:
    double progress_ = 0;
    ui::Color barColor_ = ui::Color::rgb(143, 175, 31);
    ui::Color textColor_ = ui::Color::whiteColor();
    bool showsText_ = true;
};

} // namespace kit
