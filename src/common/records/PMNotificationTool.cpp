#include "common/records/PMNotificationTool.h"

#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/io/IoLoader.h"
#include "platform/io/LocalInterface.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QVariant>
#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcNotifications, "pollmint.notifications")

namespace {

// The one insert of the store; the opening check runs it too.
const char* const kInsert = "INSERT INTO t_Notifications(idstr, dict) VALUES(?, ?);";

bool gInitialized = false;
// Closed by resetDatabase() only: at exit the SQL library the module loaded has gone before this
// file's statics would, so the open database is left to the process's end.
io::SqlDatabase* gDatabase = nullptr;

// The open database; null when it could not be opened (every statement then fails).
io::SqlDatabase* database() {
    PMNotificationTool::initialize();
    return gDatabase;
}

// Whether the table is the one this store reads and writes, and the file takes its writes: the
// key "id" and the columns "idstr" and "dict", and an insert as saveNotificationWithDict makes it
// (undone at once, so it takes no id). A table of another shape (an older or foreign one) or a
// file SQLite may only read would drop every push.
bool takesInserts(io::SqlDatabase& db) {
    const auto columns = db.run(QStringLiteral("PRAGMA table_info(t_Notifications);"), {});
    if (!columns.ok)
        return false;
    bool key = false;
    bool member = false;
    bool dict = false;
    for (const QVariantHash& column : columns.rows) {
        const QString name = column.value(QStringLiteral("name")).toString();
        if (name == u"id")
            key = column.value(QStringLiteral("pk")).toInt() == 1 &&
                  column.value(QStringLiteral("type"))
                          .toString()
                          .compare(u"INTEGER", Qt::CaseInsensitive) == 0;
        member = member || name == u"idstr";
        dict = dict || name == u"dict";
    }
    if (!key || !member || !dict || !db.run(QStringLiteral("SAVEPOINT insert_probe;"), {}).ok)
        return false;
    const bool inserted = db.run(QString::fromLatin1(kInsert),
                                 {QStringLiteral("probe"), ns::Json::writePretty(QJsonObject())})
                              .ok;
    const bool undone = db.run(QStringLiteral("ROLLBACK TO insert_probe;"), {}).ok &&
                        db.run(QStringLiteral("RELEASE insert_probe;"), {}).ok;
    return inserted && undone;
}

// Opens the file (made owner-only first), checks that SQLite can read it, creates the table
// when missing and checks that the table takes inserts; null when any of that fails.
io::SqlDatabase* openWithTable(io::LocalProvider& module, const QString& path) {
    // Made owner-only before SQLite opens it; SQLite gives its journal the same mode.
    {
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    std::unique_ptr<io::SqlDatabase> db(module.openSqlite(path));
    if (!db)
        return nullptr;
    const auto check = db->run(QStringLiteral("PRAGMA quick_check;"), {});
    if (!check.ok || check.rows.isEmpty() ||
        check.rows.first().value(QStringLiteral("quick_check")).toString() != u"ok")
        return nullptr;
    const bool created =
        db->run(QStringLiteral("CREATE TABLE IF NOT EXISTS t_Notifications(id INTEGER PRIMARY "
                               "KEY AUTOINCREMENT NOT NULL, idstr TEXT NOT NULL, dict BLOB NOT "
                               "NULL);"),
                {})
            .ok;
    if (!created) {
        qCDebug(lcNotifications, "创建表失败");
        return nullptr;
    }
    qCDebug(lcNotifications, "创建表成功");
    if (!takesInserts(*db)) {
        qCWarning(lcNotifications) << "the notification table cannot take a notification";
        return nullptr;
    }
    return db.release();
}

// A text bound as SQL NULL when absent, so a missing member id or boundary matches nothing.
QVariant textArgument(const std::optional<QString>& text) {
    return text && !text->isNull() ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

std::optional<QString> currentMember() {
    return ns::UserDefaults::standardUserDefaults().stringForKey(keys::HostId);
}

// Runs a statement with `?` placeholders bound in order; not ok when it cannot be prepared or
// fails (a database that did not open included).
io::SqlDatabase::Result run(const QString& statement, const QVariantList& arguments) {
    io::SqlDatabase* db = database();
    return db ? db->run(statement, arguments) : io::SqlDatabase::Result();
}

} // namespace

QString PMNotificationTool::databasePath() {
    return ns::Sandbox::documentsDirectory() + QStringLiteral("/NXNotifications.sqlite");
}

void PMNotificationTool::initialize() {
    if (gInitialized)
        return;
    gInitialized = true;
    const QString path = databasePath();
    ns::Sandbox::ensureDirectory(ns::Sandbox::documentsDirectory());
    io::LocalProvider* module = io::local();
    gDatabase = module ? openWithTable(*module, path) : nullptr;
    if (!gDatabase && module && QFileInfo(path).size() > 0) {
        // A damaged file, a table of another shape or a file that cannot be written would drop
        // every later push: it is kept aside (with what SQLite kept beside it) and a new database
        // takes its place.
        ns::UnreadableFile::keepAside(path, QStringLiteral("not a usable notification database"));
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            if (QFile::exists(path + QLatin1String(suffix)))
                ns::UnreadableFile::keepAside(path + QLatin1String(suffix),
                                              QStringLiteral("beside a damaged database"));
        gDatabase = openWithTable(*module, path);
    }
    if (!gDatabase)
        qCWarning(lcNotifications) << "cannot open the notification database";
}

void PMNotificationTool::resetDatabase() {
    if (!gInitialized)
        return;
    gInitialized = false;
    delete gDatabase;
    gDatabase = nullptr;
}

void PMNotificationTool::saveNotificationWithDict(const QJsonObject& dict) {
    const bool ok = run(QString::fromLatin1(kInsert),
                        {textArgument(currentMember()), ns::Json::writePretty(dict)})
                        .ok;
    if (ok)
        qCDebug(lcNotifications, "插入成功");
    else
        qCDebug(lcNotifications, "插入失败");
}

QList<PMNotification>
PMNotificationTool::pmNotificationWithParameters(const PMNotiParameters& parameters) {
    QString statement;
    QVariantList arguments;
    const QVariant member = textArgument(currentMember());
    const QVariant boundary = textArgument(parameters.idInDB);
    if (parameters.direction == u"first") {
        statement = QStringLiteral(
            "SELECT * FROM t_Notifications WHERE idstr = ? ORDER BY idstr DESC LIMIT 20;");
        arguments = {member};
    } else if (parameters.direction == u"down") {
        statement = QStringLiteral("SELECT * FROM t_Notifications WHERE id > ? AND idstr = ? "
                                   "ORDER BY idstr DESC LIMIT 20;");
        arguments = {boundary, member};
    } else if (parameters.direction == u"up") {
        statement = QStringLiteral("SELECT * FROM t_Notifications WHERE id <= ? AND idstr = ? "
                                   "ORDER BY idstr DESC LIMIT 20;");
        arguments = {boundary, member};
    } else {
        return {};
    }

    QList<PMNotification> records;
    for (const QVariantHash& row : run(statement, arguments).rows) {
        const auto json = ns::Json::parse(row.value(QStringLiteral("dict")).toByteArray());
        PMNotification record(json ? json->toObject() : QJsonObject());
        record.idInDB = row.value(QStringLiteral("id")).toString();
        records.append(record);
    }
    return records;
}

bool PMNotificationTool::deleteNotificationWith(const PMNotification& notification,
                                                int* removedRows) {
    const auto result =
        run(QStringLiteral("delete from t_Notifications where id = ? AND idstr = ? "),
            {textArgument(notification.idInDB), textArgument(currentMember())});
    const bool ok = result.ok;
    if (removedRows)
        *removedRows = ok ? std::max(0, result.rowsAffected) : 0;
    if (ok)
        qCDebug(lcNotifications, "删除成功");
    return ok;
}
