#pragma once

#include <QString>

// The input validators of the forms. Each compares the whole text with one regular expression;
// "digit" always means an ASCII digit 0-9 (full-width or other scripts' digits are refused, so a
// value that passes can be read as a number and sent as typed). There is no nil here: a null
// text is the empty text.
namespace NSStringPredicate {

// A mainland mobile number: 13x, 14x, 15x (x not 4), 17x (x not 4) or 18x, then eight digits.
bool isValidateMobile(const QString& text);
// Local part of letters, digits and ._%+-, an "@", a host, and a last part of 2 to 4 letters.
bool isValidateEmail(const QString& text);
// An integer, optionally negative.
bool isValidateZhengshu(const QString& text);
// An integer or a decimal number with digits on both sides of the point, optionally negative.
bool isValidateXiaoshu(const QString& text);
// Latin letters only, at least one.
bool isValidateZiMu(const QString& text);
// Latin letters, digits and underscores; the empty text passes.
bool isValidateShuziZimuXiahuaxian(const QString& text);
// An http, https or ftp address, or one that starts with "www" and any character; then a host
// with a dot and a last part of 2 to 4 letters, an optional port and an optional path.
bool isValidateUrl(const QString& text);

} // namespace NSStringPredicate
