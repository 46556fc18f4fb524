/*
 * Checks that ns::Json::integer and ns::Json::number read JSON numbers, numeric strings, null and
 * booleans. They should give 0 for non-numeric text, for non-finite values, and, in integer's
 * case, for values outside qint64's range. Each case is traced as compact JSON text, so a failing
 * expectation names the value it came from.
 */
#include "platform/foundation/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

namespace {

QJsonValue parsed(const char* json) {
    // Parses the text as the single element of an array, so the value is held exactly as the JSON
    // parser reads it, not as built from a C++ literal.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().first();
}

} // namespace

TEST(Json, IntegerReadsNumbersAndNumericTextsAndNothingBeyondRange) {
    struct Case {
        QJsonValue value;
        qint64 integer;
        double number;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The integer side truncates toward zero (-7.9 gives -7, "2.5" gives 2), and true reads as
    // integer 1 but number 0. 2^63 is one past qint64's maximum and gives 0, while -2^63 is
    // exactly its minimum and is kept.
    const std::vector<Case> cases = {
        {5, 5, 5},
        {-7.9, -7, -7.9},
        {QStringLiteral("1286531"), 1286531, 1286531},
        {QStringLiteral(" 42 "), 42, 42},
        {QStringLiteral("2.5"), 2, 2.5},
        {QStringLiteral("abc"), 0, 0},
        {QJsonValue(), 0, 0},
        {true, 1, 0},
        {parsed("1e300"), 0, 1e300},
        {parsed("-1e300"), 0, -1e300},
        {QStringLiteral("1e300"), 0, 1e300},
        {9223372036854775808.0, 0, 9223372036854775808.0},
        {-9223372036854775808.0, std::numeric_limits<qint64>::min(), -9223372036854775808.0},
        {QJsonValue(nan), 0, 0},
        {QJsonValue(inf), 0, 0},
        {QStringLiteral("inf"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(ns::Json::integer(c.value), c.integer);
        EXPECT_EQ(ns::Json::number(c.value), c.number);
    }
    // The second argument takes the place of 0 when the value does not fit.
    EXPECT_EQ(ns::Json::integer(parsed("1e300"), -1), -1);
}
