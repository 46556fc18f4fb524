/*
 * Checks MyMD5's text helpers: the identity card check, the two date texts made from Unix seconds
 * in the local zone, and the names given to uploaded media and avatars. support::LocalZone sets a
 * POSIX-style time zone for each case, and ns::Clock fixes the current time.
 */
#include "net/MyMD5.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LocalZone.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

TEST(IdentityCardNo, CheckCharacterAndShapeDecide) {
    struct Case {
        QString text;
        bool valid;
    };
    // Valid means exactly 18 characters, the first 17 of them ASCII digits, and a last character
    // that matches the check, which may be X or x; each invalid row breaks one of these rules.
    const std::vector<Case> cases = {
        {QStringLiteral("11010519491231002X"), true},
        {QStringLiteral("11010519491231002x"), true},
        {QStringLiteral("440304199001011233"), true},
        {QStringLiteral("310115198512120014"), true},
        {QStringLiteral("440304199001011234"), false},   // wrong check digit
        {QStringLiteral("110105194912310021"), false},   // digit where X is expected
        {QStringLiteral("11010519491231002"), false},    // 17 characters
        {QStringLiteral("11010519491231002X1"), false},  // 19 characters
        {QStringLiteral("1101051949123100AX"), false},   // letter among the first 17
        {QStringLiteral("+1010519491231002X"), false},   // sign
        {QStringLiteral(" 1010519491231002X"), false},   // space
        {QStringLiteral("１１010519491231002X"), false}, // full-width digits
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MyMD5::checkIdentityCardNo(c.text), c.valid);
    }
}

TEST(DateTexts, TimeStampsAreShownInLocalTime) {
    struct Case {
        const char* zone;
        double seconds;
        QString date;
        QString detail;
    };
    // POSIX zone strings count west as positive: CST-8 is UTC+8 and EST5 is UTC−5, so second 0
    // reads 08:00, and 19:00 on the day before.
    const std::vector<Case> cases = {
        {"CST-8", 0, QStringLiteral("1970.01.01"), QStringLiteral("1970-01-01 08:00:00")},
        {"UTC0", 0, QStringLiteral("1970.01.01"), QStringLiteral("1970-01-01 00:00:00")},
        {"EST5", 0, QStringLiteral("1969.12.31"), QStringLiteral("1969-12-31 19:00:00")},
        // 2016-03-03 01:05:07.9 UTC: the fraction is dropped, not rounded up.
        {"CST-8", 1456967107.9, QStringLiteral("2016.03.03"),
         QStringLiteral("2016-03-03 09:05:07")},
        {"CST-8", 1456934399.5, QStringLiteral("2016.03.02"),
         QStringLiteral("2016-03-02 23:59:59")},
    };
    for (const auto& c : cases) {
        support::LocalZone zone(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        EXPECT_EQ(MyMD5::dateStrFromTimeStamp(c.seconds), c.date);
        EXPECT_EQ(MyMD5::detailDateStrFromTimeStamp(c.seconds), c.detail);
    }
}

TEST(DateTexts, TimesNoCalendarHoldsAreNoDate) {
    support::LocalZone zone("CST-8");
    // Each of these lies outside what the calendar can show, and both texts must then be empty.
    const double times[] = {1e300,
                            -1e300,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            9.3e18,
                            253402300800.0};
    for (double seconds : times) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(MyMD5::dateStrFromTimeStamp(seconds), QString());
        EXPECT_EQ(MyMD5::detailDateStrFromTimeStamp(seconds), QString());
    }
    // Worked number: 253402271999 + 28801 = 253402300800, and 28801 seconds are eight hours and
    // one second, so at UTC+8 this is the last second still in year 9999.
    EXPECT_EQ(MyMD5::dateStrFromTimeStamp(253402271999.0), QStringLiteral("9999.12.31"));
}

TEST(ObjectNames, MediaFileNameIsHostIdLocalTimeAndExtension) {
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("123"), keys::HostId);
    ns::Clock::setFixed(QDateTime(QDate(2016, 3, 3), QTime(9, 5, 7)));
    // The name is the host id, an underscore, the fixed local time as year, month, day, hour,
    // minute and second, then a dot and the extension.
    EXPECT_EQ(MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("jpg")),
              QStringLiteral("123_20160303090507.jpg"));
    EXPECT_EQ(MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("mp4")),
              QStringLiteral("123_20160303090507.mp4"));
}

TEST(ObjectNames, AvatarNamesOfTheSameSecondDiffer) {
    ns::Clock::setFixed(QDateTime(QDate(2016, 3, 3), QTime(9, 5, 7)));
    const QString first = MyMD5::getImageName(QStringLiteral("jpg"));
    const QString second = MyMD5::getImageName(QStringLiteral("jpg"));
    // 32 lowercase hex digits, the length of an MD5 text, under avatar/.
    const QRegularExpression shape(QStringLiteral("^avatar/[0-9a-f]{32}\\.jpg$"));
    EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(shape.match(second).hasMatch()) << second.toStdString();
    // Two names made in the same fixed second still differ, so something besides the time feeds
    // the name.
    EXPECT_NE(first, second);
}
