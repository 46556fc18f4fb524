/*
 * Label keeps its text and style and lays the text out into one cached TextBlock, keyed by width
 * and line count. Changing the text, font, line count or break mode drops that cache, so the next
 * measurement or paint rebuilds it. Changing the colour, alignment or enabled state only repaints.
 * Painting limits the line count to what the height holds and draws disabled text faded.
 */
#include "platform/ui/Label.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(const QString& text) {
    text_ = AttributedString(text);
    dropLayout();
    // The room drawn past the frame follows the text and its line height.
    setFrame(frame());
    update();
}

void Label::setAttributedText(const AttributedString& text) {
    text_ = text;
    dropLayout();
    // Re-applying the frame has the same purpose as in setText.
    setFrame(frame());
    update();
}

void Label::setFont(const Font& font) {
    font_ = font;
    dropLayout();
    setFrame(frame());
    update();
}

void Label::setTextColor(const Color& color) {
    color_ = color;
    update();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    update();
}

void Label::setNumberOfLines(int lines) {
    // A negative count becomes 0, which means no limit.
    lines_ = std::max(0, lines);
    dropLayout();
    update();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    mode_ = mode;
    dropLayout();
    update();
}

void Label::setEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

const TextBlock& Label::layout(double width, int lines) const {
    // Only one layout is kept, so asking for a different width or line count replaces it.
    if (!layout_ || layoutWidth_ != width || layoutLines_ != lines) {
        layout_ = std::make_unique<TextBlock>(text_, font_, width, lines, mode_);
        layoutWidth_ = width;
        layoutLines_ = lines;
    }
    return *layout_;
}

void Label::dropLayout() {
    layout_.reset();
}

Size Label::sizeThatFits(const Size& size) const {
    const TextBlock& block = layout(size.width, lines_);
    return {std::ceil(block.size().width), std::ceil(block.size().height)};
}

Rect Label::textRectForBounds(const Rect& bounds, int lines) const {
    const TextBlock& block = layout(bounds.width(), lines);
    Size s = block.size();
    // Only the height is cut to the bounds; the width stays that of the laid-out text.
    s.height = std::min(s.height, bounds.height());
    return {bounds.x(), bounds.y(), s.width, s.height};
}

void Label::drawRect(QPainter& painter, const Rect& rect) {
    if (text_.string().isEmpty())
        return;
    // Keep only the lines that fit the height, as a label cut short by its frame shows.
    int lines = lines_;
    const double lineHeight = font_.lineHeight();
    if (lineHeight > 0) {
        // Example: a height of 40 with 20-point lines gives floor(40.5 / 20) = 2 lines. The half
        // point accepts a frame slightly short of a whole line, and at least one line is always
        // drawn.
        const int fitting = std::max(1, int(std::floor((rect.height() + 0.5) / lineHeight)));
        lines = lines == 0 ? fitting : std::min(lines, fitting);
    }
    const TextBlock& block = layout(rect.width(), lines);
    // Disabled text is drawn at 40% of the colour's own alpha.
    const Color color = enabled_ ? color_ : color_.colorWithAlphaComponent(color_.alpha() * 0.4);
    block.draw(painter, {0, 0, rect.width(), rect.height()}, alignment_, color);
}

} // namespace ui
