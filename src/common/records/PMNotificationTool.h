#pragma once

#include "common/records/PMNotiParameters.h"
#include "common/records/PMNotification.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The store of received push notifications: the SQLite database "NXNotifications.sqlite" in
// Documents (owner-only file), table "t_Notifications", one row per notification and member
// ("idstr" = the "HostId" stored at the insert; "dict" = the notification as pretty JSON).
// Every read and delete is limited to the member whose "HostId" is stored now. Failures are
// written to the log only. Main thread only.
class PMNotificationTool {
public:
    // Opens the database and creates the table when missing; every other call does it first.
    // A file the store cannot use (not a database, one that fails its check, a table without
    // the key "id" and the columns "idstr" and "dict" or refusing their insert, a file that
    // cannot be written) is kept aside as the settings file is (UnreadableFile) and a new
    // database takes its place. The database stays open for the process.
    static void initialize();

    // Inserts one row for the current member; without a stored "HostId" the insert fails.
    static void saveNotificationWithDict(const QJsonObject& dict);
    // At most 20 records of the current member in ascending id order: "first" the oldest, "down"
    // those after `idInDB`, "up" those up to and including it. Empty for another direction, a
    // missing `idInDB` or a database that did not open.
    static QList<PMNotification> pmNotificationWithParameters(const PMNotiParameters& parameters);
    // Deletes the record's row if it belongs to the current member; answers whether the
    // statement ran (true also when it removed nothing). `removedRows`, when given, receives
    // how many rows it removed (0 when it failed).
    static bool deleteNotificationWith(const PMNotification& notification,
                                       int* removedRows = nullptr);

    static QString databasePath();
    // Closes the database; the next call opens the file of the then current data root (a fresh
    // process start, for tests).
    static void resetDatabase();
};
