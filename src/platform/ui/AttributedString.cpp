/*
 * Keeps attribute runs as a flat list in the order they were added. Each query scans every run,
 * and the colour and font lookups keep the last match, so a later run overrides an earlier one
 * where they overlap.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

namespace ui {

Range AttributedString::clip(Range range) const {
    // Example on a 5-character text: {3, 10} becomes {3, 2} and {-2, 4} becomes {0, 2}. The end is
    // clamped no lower than start, so the length is never negative.
    const int start = std::clamp(range.location, 0, length());
    const int end = std::clamp(range.end(), start, length());
    return {start, end - start};
}

void AttributedString::addForegroundColor(const Color& color, Range range) {
    const Range r = clip(range);
    // A run that clips to nothing is dropped, so runs_ never holds an empty range.
    if (r.length > 0)
        runs_.push_back({r, color, std::nullopt, false});
}

void AttributedString::addFont(const Font& font, Range range) {
    const Range r = clip(range);
    if (r.length > 0)
        runs_.push_back({r, std::nullopt, font, false});
}

void AttributedString::addUnderline(Range range) {
    const Range r = clip(range);
    if (r.length > 0)
        runs_.push_back({r, std::nullopt, std::nullopt, true});
}

bool AttributedString::isUnderlinedAt(int index) const {
    return std::any_of(runs_.begin(), runs_.end(), [index](const Run& run) {
        return run.underline && index >= run.range.location && index < run.range.end();
    });
}

std::optional<Color> AttributedString::foregroundColorAt(int index) const {
    std::optional<Color> found;
    for (const Run& run : runs_)
        if (run.foregroundColor && index >= run.range.location && index < run.range.end())
            found = run.foregroundColor;
    return found;
}

std::optional<Font> AttributedString::fontAt(int index) const {
    std::optional<Font> found;
    for (const Run& run : runs_)
        if (run.font && index >= run.range.location && index < run.range.end())
            found = run.font;
    return found;
}

} // namespace ui
