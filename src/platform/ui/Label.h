#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

// Read-only text. One line by default; numberOfLines 0 means as many as the height allows.
// Takes no touches unless user interaction is enabled.
class Label : public View {
    Q_OBJECT

public:
    explicit Label(const Rect& frame = {});

    QString text() const { return text_.string(); }
    void setText(const QString& text);
    // Replaces the text with runs of colour and font; text() then answers its characters.
    const AttributedString& attributedText() const { return text_; }
    void setAttributedText(const AttributedString& text);
    Font font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return color_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return mode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The text's size within `size` (a width of 0: unlimited), rounded up to whole points.
    Size sizeThatFits(const Size& size) const override;
    // The rectangle the text occupies inside `bounds` with at most `lines` lines (0: any).
    Rect textRectForBounds(const Rect& bounds, int lines) const;

protected:
    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    // The text laid out for a width and a line count, kept between paints and measurements
    // until one of them or the text, font or break mode changes.
    const TextBlock& layout(double width, int lines) const;
    void dropLayout();

    mutable std::unique_ptr<TextBlock> layout_;
    mutable double layoutWidth_ = 0;
    mutable int layoutLines_ = 0;
    AttributedString text_;
    Font font_ = Font::systemFontOfSize(17);
    Color color_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Left;
    LineBreakMode mode_ = LineBreakMode::TruncatingTail;
    int lines_ = 1;
    bool enabled_ = true;
};

} // namespace ui
