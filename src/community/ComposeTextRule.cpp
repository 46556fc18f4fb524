/*
 * Checks a post's text against an optional answer rule and returns the message of the first rule
 * it breaks. The pattern check for preg 1 to 7 runs first, through a table of validators. Then
 * preg 0 bounds the text's length, and preg 1 or 2 bounds its numeric value, read as an integer or
 * a decimal.
 */
#include "community/ComposeTextRule.h"

#include "common/records/NSStringPredicate.h"
#include "common/records/StoredCount.h"

#include <QRegularExpression>
#include <array>
#include <functional>

namespace ComposeTextRule {

namespace {

// The decimal number the text starts with, 0 when none (as the platform's doubleValue reads).
double doubleValue(const QString& text) {
    // Matches optional spaces, a sign, and digits with an optional fraction, so "12.5kg" reads
    // 12.5 and "abc" reads 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

bool matchesPattern(int preg, const QString& text) {
    static const std::array<std::function<bool(const QString&)>, 7> validators = {
        NSStringPredicate::isValidateZhengshu, NSStringPredicate::isValidateXiaoshu,
        NSStringPredicate::isValidateEmail,    NSStringPredicate::isValidateMobile,
        NSStringPredicate::isValidateZiMu,     NSStringPredicate::isValidateShuziZimuXiahuaxian,
        NSStringPredicate::isValidateUrl};
    // The index is preg less one, so preg 1 picks the first validator; check calls this only for
    // preg 1 to 7.
    return validators[std::size_t(preg - 1)](text);
}

} // namespace

std::optional<QString> check(const QString& text, const std::optional<PregModel>& rule) {
    if (!rule)
        return std::nullopt;
    const PregModel& r = *rule;
    if (r.preg >= 1 && r.preg <= 7 && !matchesPattern(r.preg, text))
        return QStringLiteral("请输入%1！").arg(r.pregStr);

    const bool hasMin = !r.min.isEmpty();
    const bool hasMax = !r.max.isEmpty();
    if (r.preg == 0 && (hasMin || hasMax)) {
        const auto length = text.size();
        if ((hasMin && length < StoredCount::intValue(r.min)) ||
            (hasMax && length > StoredCount::intValue(r.max)))
            return QStringLiteral("请输入%1 - %2个字！").arg(r.min, r.max);
    }
    if (r.preg == 1 || r.preg == 2) {
        // With min "10" and preg 2, the text "9.5" is below the bound and gets the range message.
        const double value = r.preg == 1 ? double(StoredCount::intValue(text)) : doubleValue(text);
        if ((hasMin && value < doubleValue(r.min)) || (hasMax && value > doubleValue(r.max)))
            return QStringLiteral("请输入%1 - %2间的%3！").arg(r.min, r.max, r.pregStr);
    }
    return std::nullopt;
}

} // namespace ComposeTextRule
