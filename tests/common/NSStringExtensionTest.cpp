/*
 * Checks two string helpers. The first formats whole numbers with three-digit grouping in
 * whichever locale is the process default, which a scoped guard switches for each case. The second
 * cuts text to a UTF-16 length without splitting a character made of two units.
 */
#include "common/widgets/NSStringExtension.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// Restores the process's default locale after a test that changes it.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Restores the locale captured in saved. That member is set before the constructor body runs,
    // so it holds the default from before this guard.
    ~DefaultLocale() { QLocale::setDefault(saved); }
    QLocale saved = QLocale();
};
} // namespace

TEST(NSStringExtension, DecimalStyleGroupsEveryThreeDigitsInTheCurrentLocale) {
    struct Case {
        QLocale locale;
        long long value;
        QString text;
    };
    // The separator follows the locale, a comma in the first two and a dot in German. A value of
    // 999 gets none, and the sign stays in front.
    const std::vector<Case> cases = {
        {QLocale(QLocale::Chinese, QLocale::China), 1234567, QStringLiteral("1,234,567")},
        {QLocale(QLocale::Chinese, QLocale::China), -1000, QStringLiteral("-1,000")},
        {QLocale(QLocale::Chinese, QLocale::China), 999, QStringLiteral("999")},
        {QLocale::c(), 25000, QStringLiteral("25,000")},
        {QLocale(QLocale::German, QLocale::Germany), 25000, QStringLiteral("25.000")},
    };
    for (const auto& c : cases) {
        // The guard lives inside the loop body, so each case's locale is undone before the next
        // one sets its own.
        DefaultLocale scoped(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(NSStringExtension::decimalStyleFormatterStringFromInt(c.value), c.text);
    }
}

TEST(NSStringExtension, CuttingToALengthNeverSplitsACharacter) {
    const QString emoji = QStringLiteral("😀"); // two UTF-16 units
    struct Case {
        QString text;
        qsizetype length;
        QString kept;
    };
    // The length counts UTF-16 units. "ab" plus the emoji is 4 units, so cutting at 3 would land
    // inside the emoji, and only "ab" is kept. At 4 all of it fits. A length of 0 keeps nothing.
    const Case cases[] = {
        {QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {QStringLiteral("abcdef"), 3, QStringLiteral("abc")},
        {QStringLiteral("ab") + emoji, 3, QStringLiteral("ab")},
        {QStringLiteral("ab") + emoji, 4, QStringLiteral("ab") + emoji},
        {emoji + emoji, 3, emoji},
        {emoji, 1, QString()},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.length));
        EXPECT_EQ(NSStringExtension::cutToLength(c.text, c.length), c.kept);
    }
}
