#pragma once

// The seam between the program and the local plugin (platform/localmodule): what needs Qt Network
// or Qt SQL, apart from HTTP (IoInterface.h), so that a start's plain-http requests never load
// those libraries: the local socket server and the hardware address (Qt Network), the SQLite
// store (Qt SQL) and the cookie store (Qt Network's cookie jar), which the input/output plugin
// reaches through the program (IoProvider::useCookieStore). Header-only and plain virtual, like
// the other modules' interfaces: bump the interface id below with every change to it, and the
// input/output plugin's with every change to CookieStore, which both plugins are built with.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantHash>
#include <QVariantList>
#include <QtPlugin>
#include <functional>

namespace io {

// An open local socket server; closes when deleted.
class LocalChannel {
public:
    virtual ~LocalChannel() = default;
    virtual QString name() const = 0;
};

// One SQLite database file; closes when deleted.
class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    struct Result {
        bool ok = false;          // false when the statement cannot be prepared or fails
        QList<QVariantHash> rows; // each row by column name
        int rowsAffected = 0;
    };
    // Runs one statement with `?` placeholders bound in order.
    virtual Result run(const QString& statement, const QVariantList& arguments) = 0;
};

// The process's cookies, as Qt Network's cookie jar keeps them (its rules, not ours). Used from
// the thread that made it only, which also deletes it.
class CookieStore {
public:
    virtual ~CookieStore() = default;
    // The value of the Cookie header a request to `url` carries; empty when it carries none.
    virtual QByteArray cookieHeaderFor(const QUrl& url) = 0;
    // Keeps the cookies of an answer's Set-Cookie values, set by `url`, in their order.
    virtual void take(const QList<QByteArray>& setCookieValues, const QUrl& url) = 0;
};

// The plugin's root object implements this.
class LocalProvider {
public:
    virtual ~LocalProvider() = default;

    // Main thread. An owner-only local socket server that hands every line it receives to
    // `line` and drops a client that sends more than `maxLineBytes` without a line end; null
    // when it cannot listen. The caller owns it.
    virtual LocalChannel* listenLocal(const QString& name, std::function<void(QByteArray)> line,
                                      qint64 maxLineBytes) = 0;
    // The hardware address of the first interface that is not a loop-back and has one,
    // upper-case; empty when none has.
    virtual QString firstHardwareAddress() = 0;

    // Main thread. The SQLite file at `path`, opened; null when it cannot be. The caller owns it.
    virtual SqlDatabase* openSqlite(const QString& path) = 0;

    // Any thread. A new, empty cookie store, which belongs to the calling thread (see
    // CookieStore). The caller owns it.
    virtual CookieStore* newCookieStore() = 0;
};

} // namespace io

#define POLLMINT_LOCAL_PROVIDER_IID "org.pollmint.io.LocalProvider/1"
Q_DECLARE_INTERFACE(io::LocalProvider, POLLMINT_LOCAL_PROVIDER_IID)
