#pragma once

#include "platform/ui/AttributedString.h"

#include <QString>

// Text formatters of the screens.
namespace NSStringExtension {

// The integer in the decimal style of the current locale, grouped every three digits
// ("1,234,567" in Chinese and English locales): the member's coin balance.
QString decimalStyleFormatterStringFromInt(long long value);
// A copy of the text whose first occurrence of `part` is in the application red; without an
// occurrence (or with an empty part) the copy is plain.
ui::AttributedString attributedStringFromNString(const QString& text, const QString& part);
// What a length counts: the UTF-16 units of the text (the length the fields count), or the
// characters a member sees.
enum class Count { Utf16Units, Characters };
// The text cut to at most `length` of `count`, never inside what a member sees as one character
// (a grapheme cluster: a flag's two code points, a letter and its combining accents, an emoji
// with its variation selector, skin tone or joined parts): a character the cut would split goes
// whole. Every cut of a text to a length goes through here.
QString cutToLength(const QString& text, qsizetype length, Count count = Count::Utf16Units);

} // namespace NSStringExtension
