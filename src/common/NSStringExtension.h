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
// The text cut to at most `length` UTF-16 units (the length the fields count), never inside a
// character: where the cut would split a surrogate pair, the pair's first half goes too.
QString cutToLength(const QString& text, qsizetype length);

} // namespace NSStringExtension
