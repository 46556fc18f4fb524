/*
 * Text helpers: grouped integer formatting in the current locale, colouring the first match of a
 * substring, and cutting a text to a length in UTF-16 units or grapheme clusters without splitting
 * a cluster.
 */
#include "common/widgets/NSStringExtension.h"

#include "common/widgets/AppColors.h"

#include <QLocale>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace NSStringExtension {

QString decimalStyleFormatterStringFromInt(long long value) {
    // The decimal style always groups, also in a locale (such as C) that omits groups by default.
    QLocale locale;
    // Only the flag that omits group separators is cleared; the other number options of the locale
    // stay.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

ui::AttributedString attributedStringFromNString(const QString& text, const QString& part) {
    ui::AttributedString result(text);
    // An empty part would match at index 0, so it is mapped to -1 and nothing is coloured.
    const qsizetype at = part.isEmpty() ? -1 : text.indexOf(part);
    if (at >= 0)
        result.addForegroundColor(AppColors::red,
                                  ui::Range(static_cast<int>(at), static_cast<int>(part.size())));
    return result;
}

QString cutToLength(const QString& text, qsizetype length, Count count) {
    // The UTF-16 size is never smaller than the count of clusters, so a text this short also fits
    // when counting characters.
    if (text.size() <= length) // as many characters at most
        return text;
    if (length <= 0)
        return QString();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    if (count == Count::Utf16Units) {
        // The cut lands at `length` when that is a boundary, and otherwise at the boundary before
        // it. "a" followed by a flag is 5 units, and cut to 3 it keeps only "a".
        characters.setPosition(length);
        end = characters.isAtBoundary() ? length : characters.toPreviousBoundary();
    } else {
        // The loop steps over at most `length` clusters, and end stays at the last boundary
        // reached.
        for (qsizetype n = 0; n < length; ++n) {
            const qsizetype next = characters.toNextBoundary();
            if (next < 0)
                break;
            end = next;
        }
    }
    // A previous boundary of -1 is raised to 0, which gives an empty text.
    return text.left(std::max<qsizetype>(end, 0));
}

} // namespace NSStringExtension
