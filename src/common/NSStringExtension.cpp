#include "common/NSStringExtension.h"

#include <QLocale>

namespace NSStringExtension {

QString decimalStyleFormatterStringFromInt(long long value) {
    // The decimal style always groups, also in a locale (such as C) that omits groups by default.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

} // namespace NSStringExtension
