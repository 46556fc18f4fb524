/*
 * Keeps a clamped progress and three display settings, and each setter asks for a redraw. drawRect
 * fills a rounded rectangle as wide as the filled part, then centres the share text in it when
 * percentText is not empty.
 */
#include "platform/kit/StripedProgressBar.h"

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kit {

StripedProgressBar::StripedProgressBar(const ui::Rect& frame) : ui::View(frame) {}

void StripedProgressBar::setProgress(double progress) {
    // Infinities and NaN become 0; other values are clamped, so 1.7 becomes 1 and -0.2 becomes 0.
    progress_ = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    setNeedsDisplay();
}

void StripedProgressBar::setBarColor(const ui::Color& color) {
    barColor_ = color;
    setNeedsDisplay();
}

void StripedProgressBar::setPercentTextColor(const ui::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void StripedProgressBar::setShowsPercentText(bool shows) {
    showsText_ = shows;
    setNeedsDisplay();
}

double StripedProgressBar::filledWidth() const {
    return bounds().width() * progress_;
}

QString StripedProgressBar::percentText() const {
    // With a width of 200, progress 0.2 fills exactly 40, which is not above the limit, so no
    // text; 0.25 fills 50 and gives "25%".
    if (!showsText_ || filledWidth() <= MinWidthForText)
        return {};
    // %.0f rounds the share to a whole number.
    return QString::asprintf("%.0f%%", progress_ * 100);
}

void StripedProgressBar::drawRect(QPainter& painter, const ui::Rect& rect) {
    const double filled = filledWidth();
    // Zero progress or a zero-width bar draws nothing.
    if (filled <= 0)
        return;
    const double radius = cornerRadius();
    QPainterPath path;
    // The fill uses the view's cornerRadius and the height of the rect being drawn.
    path.addRoundedRect(QRectF(0, 0, filled, rect.height()), radius, radius);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, barColor_.toQColor());
    const QString text = percentText();
    if (text.isEmpty())
        return;
    const ui::TextBlock block(ui::AttributedString(text), ui::Font::systemFontOfSize(12), 0, 1,
                              ui::LineBreakMode::Clip);
    // The text sits on the fill: a text colour equal to the bar's would vanish, so it turns white.
    const ui::Color color = textColor_ == barColor_ ? ui::Color::whiteColor() : textColor_;
    // The text is centred in the filled part only, not in the whole bar.
    block.draw(painter, {0, 0, filled, rect.height()}, ui::TextAlignment::Center, color);
}

} // namespace kit
