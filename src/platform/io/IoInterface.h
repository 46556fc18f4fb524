#pragma once

// The seam between the program and the input/output plugin (platform/iomodule): HTTP (the
// plugin's own client on Boost.Asio and Boost.Beast), local sockets (Qt Network) and the SQLite
// store (Qt SQL); the ciphers have their own plugin
// (SealInterface.h). Header-only and plain virtual on purpose, like the web engine's and the
// camera's: the program never links those libraries, so start-up never pays for loading them. Both
// sides are built from this header: bump the interface id below with every change to it, so a stale
// plugin is refused.

#include "platform/foundation/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantHash>
#include <QVariantList>
#include <QtPlugin>
#include <functional>
#include <memory>
#include <optional>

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

// The plugin's root object implements this.
class IoProvider {
public:
    virtual ~IoProvider() = default;

    using Completion = std::function<void(const ns::HttpResponse&)>;
    // Any thread. The exchange starts at once on the module's own network thread, without
    // waiting for the main thread to turn its event loop (a start's requests go while the main
    // thread builds the first screen), and keeps the client's rules (ns::HttpClient). `done` runs
    // later on the main thread, as the answer comes, and is destroyed there with all it captured;
    // when the application goes first, it is dropped unrun. A failed exchange sets the response's
    // error to one of ns::HttpClient's codes, without a text.
    virtual void send(const ns::HttpRequest& request, Completion done) = 0;
    // Worker threads only: blocks until the exchange ends, or the application goes (the error
    // is then ns::HttpClient::Cancelled).
    virtual ns::HttpResponse sendBlocking(const ns::HttpRequest& request) = 0;
    // Any thread. Opens `connections` connections to the host of `server` (an http or https
    // address) on the network thread, for the exchanges that start there soon, which take them
    // (one still connecting too); nothing for another address. The connections stay open for
    // later exchanges, until the server closes them.
    virtual void openConnections(const QUrl& server, int connections) = 0;
    // Main thread. A GET that follows at most `maxRedirects` redirects, each only to an http or
    // https address with a host, and gives up past `maxBytes`; `done` gets the body of a 2xx
    // reply or nothing, later on the main thread, where it is destroyed as send()'s is.
    virtual void fetch(const QUrl& url, int timeoutMs, qint64 maxBytes, int maxRedirects,
                       std::function<void(std::optional<QByteArray>)> done) = 0;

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
};

} // namespace io

#define POLLMINT_IO_PROVIDER_IID "org.pollmint.io.IoProvider/6"
Q_DECLARE_INTERFACE(io::IoProvider, POLLMINT_IO_PROVIDER_IID)
