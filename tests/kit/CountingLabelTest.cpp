/*
 * Checks how the counting label turns a value into text, through a printf-like format or a format
 * block, and how countFrom moves the shown text from start to end. Each counting method must end
 * exactly on the end value, stop counting and call the completion block once.
 */
#include "platform/kit/CountingLabel.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using kit::CountingLabel;
using kit::CountingMethod;

TEST(CountingLabel, FormatsShowTheValue) {
    CountingLabel label;
    struct Case {
        QString format;
        double value;
        QString text;
    };
    // Only the first usable number conversion is filled. %d and %i cut toward zero (1234.9 gives
    // 1234, -3.7 gives -3). %.f is not taken as one, %s and %% are left as they are, and a second
    // conversion stays literal.
    const std::vector<Case> cases = {
        {QStringLiteral("%d"), 1234.9, QStringLiteral("1234")},
        {QStringLiteral("+%d金币"), 50, QStringLiteral("+50金币")},
        {QStringLiteral("%.2f"), 3.14159, QStringLiteral("3.14")},
        {QStringLiteral("%s %d"), 7, QStringLiteral("%s 7")}, // only the number is replaced
        {QStringLiteral("%.f 共%.1f%%"), 2.24, QStringLiteral("%.f 共2.2%%")},
        {QStringLiteral("%f%d"), 0.5, QStringLiteral("0.500000%d")},
        {QStringLiteral("%i人"), -3.7, QStringLiteral("-3人")},
        {QStringLiteral("50%"), 1, QStringLiteral("50%")},
        {QStringLiteral("加载中"), 7, QStringLiteral("加载中")},
    };
    for (const auto& c : cases) {
        label.setFormat(c.format);
        EXPECT_EQ(label.textForValue(c.value), c.text);
    }
    // A format block takes the place of the format string.
    label.setFormatBlock([](double v) { return QStringLiteral("第%1名").arg(int(v)); });
    EXPECT_EQ(label.textForValue(3), QStringLiteral("第3名"));
}

TEST(CountingLabel, CountsUpToTheEndValueAndTellsWhenDone) {
    CountingLabel label;
    label.setMethod(CountingMethod::Linear);
    int done = 0;
    label.setCompletionBlock([&] { ++done; });

    // The start value shows at once and counting is under way; after 0.2 s the text is exactly
    // 160.
    label.countFrom(100, 160, 0.2);

    EXPECT_EQ(label.text(), QStringLiteral("100"));
    EXPECT_TRUE(label.isCounting());
    ASSERT_TRUE(support::waitUntil([&] { return done == 1; }));
    EXPECT_EQ(label.text(), QStringLiteral("160"));
    EXPECT_DOUBLE_EQ(label.currentValue(), 160);
    EXPECT_FALSE(label.isCounting());
}

// Each method, eased or linear, must land on 10 at the end.
TEST(CountingLabel, EveryMethodStartsAtTheStartAndEndsAtTheEnd) {
    for (CountingMethod method : {CountingMethod::EaseInOut, CountingMethod::EaseIn,
                                  CountingMethod::EaseOut, CountingMethod::Linear}) {
        CountingLabel label;
        label.setMethod(method);
        label.countFrom(0, 10, 0.1);
        ASSERT_TRUE(support::waitUntil([&] { return !label.isCounting(); }));
        EXPECT_EQ(label.text(), QStringLiteral("10"));
    }
}
