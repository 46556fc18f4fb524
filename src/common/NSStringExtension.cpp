/*
 * Implements the text formatters: integers grouped by the locale, a text with one part coloured
 * red, and a length cut that keeps surrogate pairs whole.
 */
#include "common/NSStringExtension.h"

#include "common/AppColors.h"

#include <QLocale>
#include <algorithm>

namespace NSStringExtension {

QString decimalStyleFormatterStringFromInt(long long value) {
    // The decimal style always groups, also in a locale (such as C) that omits groups by default.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

ui::AttributedString attributedStringFromNString(const QString& text, const QString& part) {
    ui::AttributedString result(text);
    // An empty part is treated as no occurrence, because indexOf would report a match at position
    // 0 for it.
    const qsizetype at = part.isEmpty() ? -1 : text.indexOf(part);
    if (at >= 0)
        result.addForegroundColor(AppColors::red,
                                  ui::Range(static_cast<int>(at), static_cast<int>(part.size())));
    return result;
}

QString cutToLength(const QString& text, qsizetype length) {
    if (text.size() <= length)
        return text;
    // A negative length counts as 0. Example: the 3-unit text of one emoji pair plus "a", cut to
    // 1, keeps only the high surrogate; that unit is then dropped, giving an empty text.
    QString kept = text.left(std::max<qsizetype>(length, 0));
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

} // namespace NSStringExtension
