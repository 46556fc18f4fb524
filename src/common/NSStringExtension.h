#pragma once

#include <QString>

// Text formatters of the screens.
namespace NSStringExtension {

// The integer in the decimal style of the current locale, grouped every three digits
// ("1,234,567" in Chinese and English locales): the member's coin balance.
QString decimalStyleFormatterStringFromInt(long long value);

} // namespace NSStringExtension
