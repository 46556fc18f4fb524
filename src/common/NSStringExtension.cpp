#include "common/NSStringExtension.h"

#include "common/AppColors.h"

#include <QLocale>

namespace NSStringExtension {

QString decimalStyleFormatterStringFromInt(long long value) {
    // The decimal style always groups, also in a locale (such as C) that omits groups by default.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

ui::AttributedString attributedStringFromNString(const QString& text, const QString& part) {
    ui::AttributedString result(text);
    const qsizetype at = part.isEmpty() ? -1 : text.indexOf(part);
    if (at >= 0)
        result.addForegroundColor(AppColors::red,
                                  ui::Range(static_cast<int>(at), static_cast<int>(part.size())));
    return result;
}

} // namespace NSStringExtension
