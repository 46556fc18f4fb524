#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

namespace ui {

enum class TextAlignment { Left, Center, Right };

// Title looks of bars and segmented controls: each part overrides a default when set.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

enum class LineBreakMode {
    WordWrap,
    CharWrap,
    Clip,
    TruncatingHead,
    TruncatingTail,
    TruncatingMiddle,
};

// Measuring a text for a frame, as screens do before they place a label: the size of the text
// in the font, broken into lines at maxSize.width (words first, characters when a word alone is
// too wide) and cut at maxSize.height. Sizes are fractional; round up for a label that must hold
// the text. An empty text measures (0, 0).
Rect boundingRectWithSize(const QString& text, const Size& maxSize, const Font& font);
// One line, unbroken.
Size sizeWithFont(const QString& text, const Font& font);

// Whether a text lays out the same with and without the shaper: text in the system family made
// only of Chinese, digits, spaces and common punctuation, or Chinese alone in a named family that
// has no glyphs for it (the system family draws it). There the shaper only kerns Latin letters
// and a few pairs of ASCII marks, and joins "——"; everything else keeps the font's own glyphs at
// their own advances. Text blocks leave such texts unshaped, which spares loading each face's
// shaping tables on the first screen and shaping every label.
bool laysOutWithoutShaping(const QString& text, const Font& font);

// Text broken into lines for one width, ready to measure and draw. Labels, buttons and fields
// draw through it so that what a frame measured is what the screen shows.
class TextBlock {
public:
    // maxWidth <= 0: no width limit. maxLines 0: no line limit.
    TextBlock(const AttributedString& text, const Font& font, double maxWidth, int maxLines,
              LineBreakMode mode);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Width of the widest line and height of the lines kept.
    Size size() const { return size_; }
    int lineCount() const { return lines_; }
    bool isTruncated() const { return truncated_; }

    // Draws inside `rect`: lines aligned horizontally, the block centred vertically.
    void draw(QPainter& painter, const Rect& rect, TextAlignment alignment,
              const Color& color) const;

private:
    std::unique_ptr<QTextLayout> layout_;
    Font font_;
    LineBreakMode mode_;
    double width_ = 0;
    Size size_;
    int lines_ = 0;
    bool truncated_ = false;
    QString elidedLast_; // replaces the last line when the text was cut and the mode truncates
};

} // namespace ui
