/*
 * Puts the local provider on Qt: a local socket server that hands each received line to a
 * callback, SQLite databases each on their own named connection, and a cookie jar that writes
 * Cookie headers. Each factory builds its object first and returns it only if it works, otherwise
 * null, deleting the failed one here.
 */
#include "platform/localmodule/LocalPlugin.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkInterface>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <memory>
#include <utility>

namespace localmodule {

namespace {

// The server goes with the application at the latest: after it, the network library this
// module loaded may be gone before the channel's owner is.
class Channel : public io::LocalChannel {
public:
    Channel(std::function<void(QByteArray)> line, qint64 maxLineBytes)
        : line_(std::move(line)), maxLineBytes_(maxLineBytes),
          server_(new QLocalServer(QCoreApplication::instance())) {
        // Only the user running this process may connect.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(server_, &QLocalServer::newConnection, server_, [this] {
            // One signal can stand for several waiting clients, so all of them are taken.
            while (QLocalSocket* socket = server_->nextPendingConnection())
                accept(socket);
        });
    }

    // The channel deletes the server itself so no handler pointing at it outlives it; if the
    // application deleted the server first, the QPointer is null and this does nothing.
    ~Channel() override { delete server_.data(); }

    bool listen(const QString& name) {
        QLocalServer::removeServer(name); // a channel left behind by a killed run
        return server_->listen(name);
    }

    QString name() const override { return server_ ? server_->serverName() : QString(); }

private:
    void accept(QLocalSocket* socket) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // Each complete line goes to the callback, newline included.
            while (socket->canReadLine())
                line_(socket->readLine());
            // What stays is an unfinished line: with maxLineBytes 4096, a client that has sent
            // 5000 bytes without a newline is cut off.
            if (socket->bytesAvailable() > maxLineBytes_)
                socket->abort();
        });
    }

    std::function<void(QByteArray)> line_;
    qint64 maxLineBytes_;
    QPointer<QLocalServer> server_;
};

class Database : public io::SqlDatabase {
public:
    explicit Database(const QString& path)
        : connection_(QStringLiteral("pollmint-sqlite-%1").arg(++counter())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        open_ = db.open();
    }

    ~Database() override {
        // Fetches without opening again (the false), closes, then drops the name.
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }

    bool isOpen() const { return open_; }

    // Arguments bind by position in order; a statement that fails to prepare or execute gives back
    // the Result as it was made, without ok set.
    Result run(const QString& statement, const QVariantList& arguments) override {
        Result result;
        QSqlQuery query(QSqlDatabase::database(connection_, false));
        if (!query.prepare(statement))
            return result;
        for (const QVariant& argument : arguments)
            query.addBindValue(argument);
        if (!query.exec())
            return result;
        result.ok = true;
        result.rowsAffected = query.numRowsAffected();
        while (query.next()) {
            const QSqlRecord record = query.record();
            QVariantHash row;
            // A column name seen twice keeps only its later value.
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), query.value(i));
            result.rows.append(row);
        }
        return result;
    }

private:
    static std::atomic<int>& counter() {
        // Atomic, so databases opened on different threads still get distinct names.
        static std::atomic<int> value{0};
        return value;
    }

    QString connection_;
    bool open_ = false;
};

// Qt's jar, kept for the thread that made the store (the input/output plugin's network thread),
// which alone uses it and deletes it: a QObject, the jar belongs to that thread.
class Cookies : public io::CookieStore {
public:
    // Joins the url's cookies as name=value pairs: a=1 and b=2 give "a=1; b=2", none an empty
    // header.
    QByteArray cookieHeaderFor(const QUrl& url) override {
        QByteArray header;
        for (const QNetworkCookie& cookie : jar_.cookiesForUrl(url))
            header +=
                (header.isEmpty() ? "" : "; ") + cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        return header;
    }

    void take(const QList<QByteArray>& setCookieValues, const QUrl& url) override {
        for (const QByteArray& value : setCookieValues)
            jar_.setCookiesFromUrl(QNetworkCookie::parseCookies(value), url);
    }

private:
    QNetworkCookieJar jar_;
};

} // namespace

io::LocalChannel* LocalPlugin::listenLocal(const QString& name,
                                           std::function<void(QByteArray)> line,
                                           qint64 maxLineBytes) {
    auto channel = std::make_unique<Channel>(std::move(line), maxLineBytes);
    // If listening fails, the unique_ptr deletes the channel and its server.
    return channel->listen(name) ? channel.release() : nullptr;
}

QString LocalPlugin::firstHardwareAddress() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    // The first interface in Qt's order that is not loopback and has a hardware address wins,
    // upper-cased; none gives an empty string.
    for (const auto& iface : interfaces) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack) ||
            iface.hardwareAddress().isEmpty())
            continue;
        return iface.hardwareAddress().toUpper();
    }
    return {};
}

io::SqlDatabase* LocalPlugin::openSqlite(const QString& path) {
    auto database = std::make_unique<Database>(path);
    // A failed database is deleted here, its destructor releasing the connection name.
    return database->isOpen() ? database.release() : nullptr;
}

io::CookieStore* LocalPlugin::newCookieStore() {
    return new Cookies;
}

} // namespace localmodule
