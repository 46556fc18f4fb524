/*
 * Tests the SQLite notification store behind PMNotificationTool: saving push dictionaries for the
 * current member, paging them by direction, deleting them, keeping them across a reset and
 * replacing a damaged file. becomeMember sets the host id that the store stamps on each row and
 * filters every read and delete by. query wraps the paging parameters, and rawRows reads the file
 * through a separate connection so that the stored bytes and schema can be checked directly.
 */
#include "common/records/PMNotificationTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Every test of this binary starts with the store closed, as a new process would.
const bool kStoreResets = (support::addResetHook(&PMNotificationTool::resetDatabase), true);

void becomeMember(const QString& hostId) {
    ns::UserDefaults::standardUserDefaults().setObject(hostId, keys::HostId);
}

// The seconds are n modulo 60 padded to two digits, so 7 gives "09:05:07" and 60 gives "09:05:00";
// the title "标题n" lets later tests tie each record back to its push.
QJsonObject push(int n) {
    return {{"title", QStringLiteral("标题%1").arg(n)},
            {"alert", QStringLiteral("第%1条通知").arg(n)},
            {"time", QStringLiteral("2016-03-03 09:05:%1").arg(n % 60, 2, 10, QLatin1Char('0'))},
            {"activity", "3"}};
}

// The default empty idInDB is the "no boundary" case that the paging table expects to read nothing
// for "down".
QList<PMNotification> query(const QString& direction, const QString& idInDB = {}) {
    PMNotiParameters parameters;
    parameters.direction = direction;
    parameters.idInDB = idInDB;
    return PMNotificationTool::pmNotificationWithParameters(parameters);
}

QStringList idsOf(const QList<PMNotification>& records) {
    QStringList ids;
    for (const auto& r : records)
        ids << r.idInDB;
    return ids;
}

QStringList idRange(int from, int to) {
    QStringList ids;
    for (int i = from; i <= to; ++i)
        ids << QString::number(i);
    return ids;
}

// The file as another program sees it, through a connection of its own.
struct RawRow {
    QString idstr;
    QByteArray dict;
};
// The inner block destroys the query and the connection before removeDatabase, since Qt warns
// about and keeps a connection that is still in use; schema is left untouched if its query fails.
QList<RawRow> rawRows(QString* schema = nullptr) {
    QList<RawRow> rows;
    {
        // A named connection, so it does not replace the default connection that other code may
        // hold.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "inspect");
        db.setDatabaseName(PMNotificationTool::databasePath());
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT idstr, dict FROM t_Notifications ORDER BY id"));
        while (q.next())
            rows.append({q.value(0).toString(), q.value(1).toByteArray()});
        if (schema && q.exec("SELECT sql FROM sqlite_master WHERE name = 't_Notifications'") &&
            q.next())
            *schema = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase("inspect");
    return rows;
}

} // namespace

TEST(NotificationStore, SavesTheDictionaryAsPrettyJsonForTheCurrentMember) {
    becomeMember(QStringLiteral("123"));
    const QJsonObject stored = push(7);

    PMNotificationTool::saveNotificationWithDict(stored);

    const auto records = query(QStringLiteral("first"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].idInDB, u"1");
    EXPECT_EQ(records[0].title, u"标题7");
    EXPECT_EQ(records[0].alert, u"第7条通知");
    EXPECT_EQ(records[0].time, u"2016-03-03 09:05:07");
    EXPECT_EQ(records[0].activity, u"3");
    // info is not filled from the dictionary, so it stays null.
    EXPECT_TRUE(records[0].info.isNull());
    QString schema;
    const auto rows = rawRows(&schema);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].idstr, u"123");
    // The blob must be byte-for-byte the pretty-printed JSON of the dictionary passed in, not some
    // re-encoding of it.
    EXPECT_EQ(rows[0].dict, ns::Json::writePretty(stored));
    EXPECT_EQ(schema, u"CREATE TABLE t_Notifications(id INTEGER PRIMARY KEY AUTOINCREMENT NOT "
                      u"NULL, idstr TEXT NOT NULL, dict BLOB NOT NULL)");
}

TEST(NotificationStore, DatabaseFileIsOwnerOnlyInDocuments) {
    becomeMember(QStringLiteral("123"));
    PMNotificationTool::saveNotificationWithDict(push(1));

    const QString path = PMNotificationTool::databasePath();
    EXPECT_TRUE(path.endsWith(u"/Documents/NXNotifications.sqlite"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions mode = QFile::permissions(path);
    // No group or other bits, and for the owner read and write only, which is mode 0600.
    EXPECT_EQ(mode & others, QFile::Permissions());
    EXPECT_EQ(mode & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST(NotificationStore, PagesInAscendingIdOrderByDirection) {
    becomeMember(QStringLiteral("123"));
    for (int n = 1; n <= 25; ++n)
        PMNotificationTool::saveNotificationWithDict(push(n));
    struct Case {
        const char* direction;
        QString idInDB;
        QStringList ids;
    };
    // With 25 rows and pages of 20: "down" takes ids greater than the boundary in ascending order,
    // so 3 gives 4..23; "up" takes ids up to and including the boundary from the lowest, so 25
    // gives 1..20 and 2 gives 1..2.
    const std::vector<Case> cases = {
        {"first", {}, idRange(1, 20)},
        {"down", "20", idRange(21, 25)},
        {"down", "25", {}},
        {"down", "3", idRange(4, 23)},
        {"up", "20", idRange(1, 20)},
        {"up", "25", idRange(1, 20)},
        {"up", "2", idRange(1, 2)},
        {"down", {}, {}},     // no boundary finds nothing
        {"sideways", {}, {}}, // an unknown direction reads nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.idInDB.toStdString());
        const auto records = query(QString::fromLatin1(c.direction), c.idInDB);
        EXPECT_EQ(idsOf(records), c.ids);
        for (const auto& r : records)
            EXPECT_EQ(r.title, QStringLiteral("标题") + r.idInDB);
    }
}

TEST(NotificationStore, RowsBelongToTheMemberWhoWasStoredAtTheInsert) {
    becomeMember(QStringLiteral("alice"));
    PMNotificationTool::saveNotificationWithDict(push(1));
    becomeMember(QStringLiteral("bob"));
    PMNotificationTool::saveNotificationWithDict(push(2));

    // Row 1 was stamped "alice" at its insert, so bob's reads see only row 2.
    EXPECT_EQ(idsOf(query(QStringLiteral("first"))), QStringList{"2"});
    PMNotification alices;
    alices.idInDB = QStringLiteral("1");
    EXPECT_TRUE(PMNotificationTool::deleteNotificationWith(alices)); // runs, removes nothing

    becomeMember(QStringLiteral("alice"));
    EXPECT_EQ(idsOf(query(QStringLiteral("first"))), QStringList{"1"});
    // Paging down from boundary 0 still reaches id 1 because "down" excludes the boundary itself.
    EXPECT_EQ(idsOf(query(QStringLiteral("down"), QStringLiteral("0"))), QStringList{"1"});
}

TEST(NotificationStore, DeletesTheRowAndNeverGivesItsIdAgain) {
    becomeMember(QStringLiteral("123"));
    for (int n = 1; n <= 3; ++n)
        PMNotificationTool::saveNotificationWithDict(push(n));
    const auto before = query(QStringLiteral("first"));

    // Ids 3 and then 1 are removed; with AUTOINCREMENT the next push gets 4 rather than reusing 3.
    EXPECT_TRUE(PMNotificationTool::deleteNotificationWith(before.at(2)));
    EXPECT_TRUE(PMNotificationTool::deleteNotificationWith(before.at(0)));
    PMNotificationTool::saveNotificationWithDict(push(4));

    EXPECT_EQ(idsOf(query(QStringLiteral("first"))), (QStringList{"2", "4"}));
}

// With no host id set in this test, the save writes no row and the delete still reports success.
TEST(NotificationStore, WithoutMemberNothingIsStoredOrRead) {
    PMNotificationTool::saveNotificationWithDict(push(1));

    EXPECT_TRUE(rawRows().isEmpty());
    EXPECT_TRUE(query(QStringLiteral("first")).isEmpty());
    PMNotification any;
    any.idInDB = QStringLiteral("1");
    EXPECT_TRUE(PMNotificationTool::deleteNotificationWith(any));
}

TEST(NotificationStore, StoredDictionaryIsReadTolerantly) {
    becomeMember(QStringLiteral("123"));
    // Missing keys are allowed, a numeric activity is read back as text, a JSON null title becomes
    // a null string, and the unknown "extra" key is ignored.
    PMNotificationTool::saveNotificationWithDict(
        {{"alert", "只有正文"}, {"activity", 2}, {"title", QJsonValue::Null}, {"extra", "x"}});

    const auto records = query(QStringLiteral("first"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].alert, u"只有正文");
    EXPECT_EQ(records[0].activity, u"2");
    EXPECT_TRUE(records[0].title.isNull());
    EXPECT_EQ(records[0].idInDB, u"1");
}

TEST(NotificationStore, KeepsRowsAcrossLaunches) {
    becomeMember(QStringLiteral("123"));
    PMNotificationTool::saveNotificationWithDict(push(1));

    // resetDatabase closes the store the way a relaunch would; the file remains, so the next push
    // gets id 2.
    PMNotificationTool::resetDatabase();
    PMNotificationTool::saveNotificationWithDict(push(2));

    EXPECT_EQ(idsOf(query(QStringLiteral("first"))), (QStringList{"1", "2"}));
}

TEST(NotificationStore, DamagedDatabaseIsKeptAsideAndANewOneTakesThePushes) {
    // A database of the earlier kind, to be damaged in place.
    becomeMember(QStringLiteral("123"));
    for (int n = 1; n <= 40; ++n)
        PMNotificationTool::saveNotificationWithDict(push(n));
    PMNotificationTool::resetDatabase();
    QByteArray database;
    {
        QFile file(PMNotificationTool::databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        database = file.readAll();
    }
    ASSERT_GT(database.size(), 4096);
    QByteArray brokenPages = database;
    // The first 1024 bytes, including the header, are kept, and everything after them is
    // overwritten with one fixed byte.
    brokenPages.replace(1024, brokenPages.size() - 1024,
                        QByteArray(brokenPages.size() - 1024, '\x5a'));
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {{"not a database at all", QByteArray("settings? no: garbage\n").repeated(50)},
                 {"a database whose pages are overwritten", brokenPages}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PMNotificationTool::resetDatabase();
        const QString path = PMNotificationTool::databasePath();
        for (const QString& leftover : {path, path + ".unreadable", path + "-journal"})
            QFile::remove(leftover);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }

        PMNotificationTool::saveNotificationWithDict(push(41));
        PMNotificationTool::saveNotificationWithDict(push(42));

        const auto records = query(QStringLiteral("first"));
        // Only the two new pushes come back, because the damaged file was moved aside and a fresh
        // database took its place.
        ASSERT_EQ(records.size(), 2) << "later pushes are kept";
        EXPECT_EQ(records[1].alert, u"第42条通知");
        QFile aside(path + ".unreadable");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << "the damaged file is kept";
        EXPECT_EQ(aside.readAll(), c.content);
        // The recreated file must also be unreadable by group and others.
        EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
    }
}
