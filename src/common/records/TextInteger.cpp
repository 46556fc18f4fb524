/*
 * Reads the leading integer of a text by hand and stops at the first character that is not a
 * digit.
 */
#include "common/records/TextInteger.h"

qint64 leadingTextInteger(const QString& text, qint64 min, qint64 max) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
         ++i) {
        const int digit = text.at(i).unicode() - '0';
        // The check comes before the multiplication, so value never passes max; with max 99, "123"
        // stops at 12 and returns 99.
        if (value > (max - digit) / 10)
            return negative ? min : max;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}
