/*
 * Validates form input by matching the whole text against one regular expression per rule. Each
 * expression is compiled once, on its validator's first call, and kept in a function-local static.
 */
#include "common/records/NSStringPredicate.h"

#include <QRegularExpression>

namespace NSStringPredicate {

namespace {

// Whole-text match. Without the Unicode-properties option \d and [0-9] only take ASCII digits.
bool matchesWhole(const QRegularExpression& expression, const QString& text) {
    return expression.match(text).hasMatch();
}

QRegularExpression whole(const QString& pattern) {
    // anchoredPattern makes the pattern span the text from start to end, so "12a" fails the
    // integer rule instead of matching "12".
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

} // namespace

bool isValidateMobile(const QString& text) {
    // The 14 and 18 ranges take any digit as third character; a comma is no digit of a number.
    static const QRegularExpression expression =
        whole(QStringLiteral("((13[0-9])|(17[0-35-9])|(15[0-35-9])|(18[0-9])|(14[0-9]))[0-9]{8}"));
    // "13812345678" passes: the prefix 138, then eight digits, eleven in all.
    return matchesWhole(expression, text);
}

bool isValidateEmail(const QString& text) {
    static const QRegularExpression expression =
        whole(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"));
    return matchesWhole(expression, text);
}

bool isValidateZhengshu(const QString& text) {
    // "+5" fails, since only a minus sign is allowed.
    static const QRegularExpression expression = whole(QStringLiteral("-?[0-9]+"));
    return matchesWhole(expression, text);
}

bool isValidateXiaoshu(const QString& text) {
    // "-0.5" passes; "1." and ".5" fail, since the point needs digits on both sides.
    static const QRegularExpression expression = whole(QStringLiteral("(-?[0-9]+)(\\.[0-9]+)?"));
    return matchesWhole(expression, text);
}

bool isValidateZiMu(const QString& text) {
    static const QRegularExpression expression = whole(QStringLiteral("[A-Za-z]+"));
    return matchesWhole(expression, text);
}

bool isValidateShuziZimuXiahuaxian(const QString& text) {
    static const QRegularExpression expression = whole(QStringLiteral("[a-zA-Z0-9_]*"));
    return matchesWhole(expression, text);
}

bool isValidateUrl(const QString& text) {
    static const QRegularExpression expression =
        whole(QStringLiteral("((http[s]{0,1}|ftp)://[a-zA-Z0-9\\.\\-]+\\.([a-zA-Z]{2,4})(:[0-9]+)?"
                             "(/[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?)"
                             "|(www.[a-zA-Z0-9\\.\\-]+\\.([a-zA-Z]{2,4})(:[0-9]+)?"
                             "(/[a-zA-Z0-9\\.\\-~!@#$%^&*+?:_/=<>]*)?)"));
    return matchesWhole(expression, text);
}

} // namespace NSStringPredicate
