#include "platform/iomodule/IoPlugin.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <mutex>
#include <utility>

namespace iomodule {

namespace {

QNetworkRequest toQt(const ns::HttpRequest& request) {
    QNetworkRequest qreq(request.url);
    for (const auto& [name, value] : request.headers)
        qreq.setRawHeader(name, value);
    qreq.setTransferTimeout(request.timeoutMs);
    qreq.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    qreq.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    qreq.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    qreq.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
    return qreq;
}

QNetworkReply* start(QNetworkAccessManager& manager, const ns::HttpRequest& request) {
    const QNetworkRequest qreq = toQt(request);
    if (request.method == "GET")
        return manager.get(qreq);
    if (request.method == "DELETE")
        return manager.deleteResource(qreq);
    if (request.method == "HEAD")
        return manager.head(qreq);
    return manager.sendCustomRequest(qreq, request.method, request.body);
}

int codeFor(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return ns::HttpClient::TimedOut;
    case QNetworkReply::ConnectionRefusedError:
        return ns::HttpClient::CannotConnectToHost;
    case QNetworkReply::HostNotFoundError:
        return ns::HttpClient::CannotFindHost;
    case QNetworkReply::RemoteHostClosedError:
        return ns::HttpClient::NetworkConnectionLost;
    case QNetworkReply::SslHandshakeFailedError:
        return ns::HttpClient::SecureConnectionFailed;
    case QNetworkReply::ProtocolUnknownError:
        return ns::HttpClient::BadURL;
    default:
        return ns::HttpClient::Unknown;
    }
}

ns::HttpResponse collect(QNetworkReply* reply) {
    ns::HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    response.takeContentType(reply->rawHeader("Content-Type"));
    // An HTTP status is an answer, not a failure of the exchange; the caller judges it.
    if (reply->error() != QNetworkReply::NoError && response.status == 0)
        response.error = ns::HttpError{QString(), codeFor(reply->error()), QString()};
    return response;
}

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The server goes with the application at the latest: after it, the network library this
// module loaded may be gone before the channel's owner is.
class Channel : public io::LocalChannel {
public:
    Channel(std::function<void(QByteArray)> line, qint64 maxLineBytes)
        : line_(std::move(line)), maxLineBytes_(maxLineBytes),
          server_(new QLocalServer(QCoreApplication::instance())) {
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(server_, &QLocalServer::newConnection, server_, [this] {
            while (QLocalSocket* socket = server_->nextPendingConnection())
                accept(socket);
        });
    }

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
            while (socket->canReadLine())
                line_(socket->readLine());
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
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }

    bool isOpen() const { return open_; }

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
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), query.value(i));
            result.rows.append(row);
        }
        return result;
    }

private:
    static std::atomic<int>& counter() {
        static std::atomic<int> value{0};
        return value;
    }

    QString connection_;
    bool open_ = false;
};

} // namespace

namespace {

QNetworkAccessManager*& managerSlot() {
    static QNetworkAccessManager* manager = nullptr;
    return manager;
}

// Requests still under way when the application goes end with their manager at the start of its
// teardown, their completions dropped. Left to the application's own teardown, the manager and
// what Qt's network thread still had for it were never freed (a reset connection's retry in
// flight), and a completion could run into half-destroyed screens.
void endRequestsInFlight() {
    QNetworkAccessManager* manager = std::exchange(managerSlot(), nullptr);
    if (!manager)
        return;
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
        QObject::disconnect(reply, &QNetworkReply::finished, reply, nullptr);
    delete manager;
}

// The module's own network thread with a manager that lives there: its exchanges start while
// the main thread is busy. Started on first use; ended at the start of the application's
// teardown, like the main thread's manager, with the completions of exchanges under way.
class NetworkThread {
public:
    static NetworkThread& shared() {
        std::lock_guard lock(mutex());
        NetworkThread*& self = instance();
        if (!self) {
            self = new NetworkThread;
            qAddPostRoutine(end);
        }
        return *self;
    }

    void send(const ns::HttpRequest& request, io::IoProvider::Completion done) {
        QMetaObject::invokeMethod(
            home_,
            [this, request, done = std::move(done)]() mutable {
                QNetworkReply* reply = start(manager(), request);
                QObject::connect(reply, &QNetworkReply::finished, reply,
                                 [reply, done = std::move(done)] {
                                     reply->deleteLater();
                                     QMetaObject::invokeMethod(
                                         QCoreApplication::instance(),
                                         [done, response = collect(reply)] { done(response); },
                                         Qt::QueuedConnection);
                                 });
            },
            Qt::QueuedConnection);
    }

    void open(const QUrl& server, int connections) {
        QMetaObject::invokeMethod(
            home_,
            [this, server, connections] {
                // What QNetworkAccessManager::connectToHost() sends, but for the kind of
                // connection the exchanges use (HTTP/1.1, see toQt()): the manager keeps
                // connections by kind, and one opened for HTTP/2 would serve none of them.
                const bool secure =
                    server.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
                QUrl address;
                address.setScheme(secure ? QStringLiteral("preconnect-https")
                                         : QStringLiteral("preconnect-http"));
                address.setHost(server.host());
                address.setPort(server.port(secure ? 443 : 80));
                QNetworkRequest request(address);
                request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
                for (int i = 0; i < connections; ++i) {
                    QNetworkReply* opened = manager().get(request);
                    QObject::connect(opened, &QNetworkReply::finished, opened,
                                     &QObject::deleteLater);
                }
            },
            Qt::QueuedConnection);
    }

private:
    NetworkThread() : home_(new QObject) {
        thread_.setObjectName(QStringLiteral("pollmint-network"));
        home_->moveToThread(&thread_);
        thread_.start();
    }

    static std::mutex& mutex() {
        static std::mutex value;
        return value;
    }

    static NetworkThread*& instance() {
        static NetworkThread* value = nullptr;
        return value;
    }

    static void end() {
        NetworkThread* self = nullptr;
        {
            std::lock_guard lock(mutex());
            self = std::exchange(instance(), nullptr);
        }
        if (!self)
            return;
        // The manager and its replies go on their own thread, the completions with them.
        QMetaObject::invokeMethod(
            self->home_,
            [self] {
                for (QNetworkReply* reply : self->home_->findChildren<QNetworkReply*>())
                    QObject::disconnect(reply, &QNetworkReply::finished, reply, nullptr);
                delete self->home_;
            },
            Qt::BlockingQueuedConnection);
        self->thread_.quit();
        self->thread_.wait();
        delete self;
    }

    // On the network thread.
    QNetworkAccessManager& manager() {
        if (!manager_) {
            manager_ = new QNetworkAccessManager(home_);
            manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        return *manager_;
    }

    QThread thread_;
    QObject* home_;
    QNetworkAccessManager* manager_ = nullptr;
};

} // namespace

QNetworkAccessManager& IoPlugin::mainManager() {
    QNetworkAccessManager*& manager = managerSlot();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        qAddPostRoutine(endRequestsInFlight);
    }
    return *manager;
}

void IoPlugin::send(const ns::HttpRequest& request, Completion done) {
    QNetworkReply* reply = start(mainManager(), request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        done(collect(reply));
    });
}

void IoPlugin::sendFromNetworkThread(const ns::HttpRequest& request, Completion done) {
    NetworkThread::shared().send(request, std::move(done));
}

void IoPlugin::openConnections(const QUrl& server, int connections) {
    if (isWebAddress(server) && connections > 0)
        NetworkThread::shared().open(server, connections);
}

ns::HttpResponse IoPlugin::sendBlocking(const ns::HttpRequest& request) {
    QNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkReply* reply = start(manager, request);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    ns::HttpResponse response = collect(reply);
    delete reply;
    return response;
}

void IoPlugin::fetch(const QUrl& url, int timeoutMs, qint64 maxBytes, int maxRedirects,
                     std::function<void(std::optional<QByteArray>)> done) {
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = mainManager().get(request);
    reply->setReadBufferSize(0);

    auto tooLarge = std::make_shared<bool>(false);
    auto checkSize = [reply, tooLarge, maxBytes](qint64 received, qint64 total) {
        if (!*tooLarge && (received > maxBytes || total > maxBytes)) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (!isWebAddress(target))
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, tooLarge, maxBytes, done = std::move(done)] {
                         reply->deleteLater();
                         const int status =
                             reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                         if (*tooLarge || reply->error() != QNetworkReply::NoError ||
                             status < 200 || status > 299) {
                             done(std::nullopt);
                             return;
                         }
                         const QByteArray body = reply->readAll();
                         if (body.size() > maxBytes)
                             done(std::nullopt);
                         else
                             done(body);
                     });
}

io::LocalChannel* IoPlugin::listenLocal(const QString& name, std::function<void(QByteArray)> line,
                                        qint64 maxLineBytes) {
    auto channel = std::make_unique<Channel>(std::move(line), maxLineBytes);
    return channel->listen(name) ? channel.release() : nullptr;
}

QString IoPlugin::firstHardwareAddress() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const auto& iface : interfaces) {
        if (iface.flags().testFlag(QNetworkInterface::IsLoopBack) ||
            iface.hardwareAddress().isEmpty())
            continue;
        return iface.hardwareAddress().toUpper();
    }
    return {};
}

io::SqlDatabase* IoPlugin::openSqlite(const QString& path) {
    auto database = std::make_unique<Database>(path);
    return database->isOpen() ? database.release() : nullptr;
}

} // namespace iomodule
