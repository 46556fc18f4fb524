/*
 * Checks the object names MyMD5 gives under a fixed clock. Avatar names take the form "avatar/"
 * plus 32 hex digits plus ".jpg", and names made within one second differ. Media names join the
 * host id and the local time. The id is replaced by its MD5 when it is unset or unsafe as a file
 * name. A repeat within the same second gets "_2", "_3". Names handed out stay used for the whole
 * process, so each --gtest_repeat round moves the moment to one not used before.
 */
#include "net/MyMD5.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A local-time moment, so the expected "20160303090507" holds in any time zone.
const QDateTime kMoment(QDate(2016, 3, 3), QTime(9, 5, 7)); // local time

void setHostId(const std::optional<QString>& hostId) {
    auto& defaults = ns::UserDefaults::standardUserDefaults();
    // Passing nullopt removes the key, so the unset-id case really runs without one.
    if (hostId)
        defaults.setObject(*hostId, keys::HostId);
    else
        defaults.removeObjectForKey(keys::HostId);
}

} // namespace

TEST(ObjectNames, AvatarNamesMadeInOneSecondDiffer) {
    ns::Clock::setFixed(kMoment);
    static const QRegularExpression form(QStringLiteral("^avatar/[0-9a-f]{32}\\.jpg$"));
    QSet<QString> names;

    for (int i = 0; i < 100; ++i) {
        const QString name = MyMD5::getImageName(QStringLiteral("jpg"));
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        names.insert(name);
    }

    // 100 names made at one fixed second must all be distinct.
    EXPECT_EQ(names.size(), 100);
}

TEST(ObjectNames, MediaNameIsMemberAndLocalTimeAsASafeFileName) {
    // Names once given stay given for the process: each round of it (--gtest_repeat) names a
    // second of its own.
    static int round = 0;
    const QDateTime moment = kMoment.addSecs(round++);
    const QString at = moment.toLocalTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Only the first round checks the literal text. Later rounds are a second later each.
    if (round == 1) {
        EXPECT_EQ(at, QStringLiteral("20160303090507"));
    }
    struct Case {
        std::optional<QString> hostId;
        QString ext;
        QString expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("123"), QStringLiteral("jpg"),
         QStringLiteral("123_") + at + QStringLiteral(".jpg")},
        {QStringLiteral("123"), QStringLiteral("mp4"),
         QStringLiteral("123_") + at + QStringLiteral(".mp4")},
        {QStringLiteral("a-Z_9"), QStringLiteral("jpg"),
         QStringLiteral("a-Z_9_") + at + QStringLiteral(".jpg")},
        {QStringLiteral("../etc"), QStringLiteral("jpg"),
         MyMD5::md5(QStringLiteral("../etc")) + QStringLiteral("_") + at + QStringLiteral(".jpg")},
        {QStringLiteral("12 3"), QStringLiteral("jpg"),
         MyMD5::md5(QStringLiteral("12 3")) + QStringLiteral("_") + at + QStringLiteral(".jpg")},
        {std::nullopt, QStringLiteral("jpg"),
         MyMD5::md5(QString()) + QStringLiteral("_") + at + QStringLiteral(".jpg")},
    };
    ns::Clock::setFixed(moment);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        setHostId(c.hostId);
        EXPECT_EQ(MyMD5::getImageNameWithHostIDandTimeStampWith(c.ext), c.expected);
    }
}

TEST(ObjectNames, MediaNamesMadeInOneSecondDiffer) {
    // Names once given stay given for the process: each round of it (--gtest_repeat) names a day
    // of its own.
    static int round = 0;
    // Steps a whole day per round, not a second, because this test also advances the clock by one
    // second.
    const QDate day = QDate(2017, 1, 2).addDays(round++);
    const QString at = day.toString(QStringLiteral("yyyyMMdd"));
    ns::Clock::setFixed(QDateTime(day, QTime(3, 4, 5)));
    setHostId(QStringLiteral("456"));

    const QStringList names = {
        MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("jpg")),
        MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("jpg")),
        MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("jpg"))};
    // 1000 ms later the time is 03:04:06, and that second's first name carries no suffix.
    ns::Clock::advance(1000);
    const QString nextSecond = MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("jpg"));

    if (round == 1) {
        EXPECT_EQ(at, QStringLiteral("20170102"));
    }
    // The first name is plain, and the repeats in the same second get "_2" and "_3".
    EXPECT_EQ(names, (QStringList{"456_" + at + "030405.jpg", "456_" + at + "030405_2.jpg",
                                  "456_" + at + "030405_3.jpg"}));
    EXPECT_EQ(nextSecond, "456_" + at + "030406.jpg");
}
