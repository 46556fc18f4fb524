#include "common/PMNotificationTool.h"

#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

Q_LOGGING_CATEGORY(lcNotifications, "pollmint.notifications")

namespace {

const QString kConnection = QStringLiteral("NXNotifications");
bool gInitialized = false;

QSqlDatabase database() {
    PMNotificationTool::initialize();
    return QSqlDatabase::database(kConnection, false);
}

// A text bound as SQL NULL when absent, so a missing member id or boundary matches nothing.
QVariant textArgument(const std::optional<QString>& text) {
    return text && !text->isNull() ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

std::optional<QString> currentMember() {
    return ns::UserDefaults::standardUserDefaults().stringForKey(keys::HostId);
}

// Runs a statement with `?` placeholders bound in order; false when it cannot be prepared or
// fails (a database that did not open included).
bool run(QSqlQuery& query, const QString& statement, const QVariantList& arguments) {
    if (!query.prepare(statement))
        return false;
    for (const QVariant& argument : arguments)
        query.addBindValue(argument);
    return query.exec();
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
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(path);
    if (!db.open()) {
        qCWarning(lcNotifications) << "cannot open the notification database";
        return;
    }
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t_Notifications(id INTEGER PRIMARY "
                                  "KEY AUTOINCREMENT NOT NULL, idstr TEXT NOT NULL, dict BLOB NOT "
                                  "NULL);")))
        qCDebug(lcNotifications, "创建表成功");
    else
        qCDebug(lcNotifications, "创建表失败");
}

void PMNotificationTool::resetDatabase() {
    if (!gInitialized)
        return;
    gInitialized = false;
    QSqlDatabase::database(kConnection, false).close();
    QSqlDatabase::removeDatabase(kConnection);
}

void PMNotificationTool::saveNotificationWithDict(const QJsonObject& dict) {
    QSqlQuery query(database());
    const bool ok =
        run(query, QStringLiteral("INSERT INTO t_Notifications(idstr, dict) VALUES(?, ?);"),
            {textArgument(currentMember()), ns::Json::writePretty(dict)});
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
    QSqlQuery query(database());
    if (!run(query, statement, arguments))
        return records;
    while (query.next()) {
        const auto json = ns::Json::parse(query.value(QStringLiteral("dict")).toByteArray());
        PMNotification record(json ? json->toObject() : QJsonObject());
        record.idInDB = query.value(QStringLiteral("id")).toString();
        records.append(record);
    }
    return records;
}

bool PMNotificationTool::deleteNotificationWith(const PMNotification& notification,
                                                int* removedRows) {
    QSqlQuery query(database());
    const bool ok =
        run(query, QStringLiteral("delete from t_Notifications where id = ? AND idstr = ? "),
            {textArgument(notification.idInDB), textArgument(currentMember())});
    if (removedRows)
        *removedRows = ok ? std::max(0, query.numRowsAffected()) : 0;
    if (ok)
        qCDebug(lcNotifications, "删除成功");
    return ok;
}
