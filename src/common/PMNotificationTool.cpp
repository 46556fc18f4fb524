#include "common/PMNotificationTool.h"

#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"

#include <QFile>
#include <QLoggingCategory>
#include <QVariant>
#include <algorithm>

Q_LOGGING_CATEGORY(lcNotifications, "pollmint.notifications")

namespace {

bool gInitialized = false;
// Closed by resetDatabase() only: at exit the SQL library the module loaded has gone before this
// file's statics would, so the open database is left to the process's end.
io::SqlDatabase* gDatabase = nullptr;

// The open database; null when it could not be opened (every statement then fails).
io::SqlDatabase* database() {
    PMNotificationTool::initialize();
    return gDatabase;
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
    // Made owner-only before SQLite opens it; SQLite gives its journal the same mode.
    {
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    io::IoProvider* module = io::io();
    gDatabase = module ? module->openSqlite(path) : nullptr;
    if (!gDatabase) {
        qCWarning(lcNotifications) << "cannot open the notification database";
        return;
    }
    if (gDatabase
            ->run(QStringLiteral("CREATE TABLE IF NOT EXISTS t_Notifications(id INTEGER PRIMARY "
                                 "KEY AUTOINCREMENT NOT NULL, idstr TEXT NOT NULL, dict BLOB NOT "
                                 "NULL);"),
                  {})
            .ok)
        qCDebug(lcNotifications, "创建表成功");
    else
        qCDebug(lcNotifications, "创建表失败");
}

void PMNotificationTool::resetDatabase() {
    if (!gInitialized)
        return;
    gInitialized = false;
    delete gDatabase;
    gDatabase = nullptr;
}

void PMNotificationTool::saveNotificationWithDict(const QJsonObject& dict) {
    const bool ok = run(QStringLiteral("INSERT INTO t_Notifications(idstr, dict) VALUES(?, ?);"),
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
