#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <QString>
#include <optional>
#include <vector>

namespace ui {

// A text with runs of colour, font and underline. Later runs win where runs overlap; characters
// outside every run take the label's own font and colour.
class AttributedString {
public:
    struct Run {
        Range range;
        std::optional<Color> foregroundColor;
        std::optional<Font> font;
        bool underline = false;
    };

    AttributedString() = default;
    explicit AttributedString(QString text) : text_(std::move(text)) {}

    const QString& string() const { return text_; }
    int length() const { return int(text_.size()); }
    const std::vector<Run>& runs() const { return runs_; }

    // Ranges outside the text are cut to it.
    void addForegroundColor(const Color& color, Range range);
    void addFont(const Font& font, Range range);
    // A single line under the characters.
    void addUnderline(Range range);
    bool isUnderlinedAt(int index) const;
    // The colour and font at a character (nullopt where no run sets them).
    std::optional<Color> foregroundColorAt(int index) const;
    std::optional<Font> fontAt(int index) const;

    friend bool operator==(const AttributedString& a, const AttributedString& b) {
        return a.text_ == b.text_ && a.runs_.size() == b.runs_.size() &&
               std::equal(a.runs_.begin(), a.runs_.end(), b.runs_.begin(), [](auto& x, auto& y) {
                   return x.range == y.range && x.foregroundColor == y.foregroundColor &&
                          x.font == y.font && x.underline == y.underline;
               });
    }

private:
    Range clip(Range range) const;

    QString text_;
    std::vector<Run> runs_;
};

} // namespace ui
