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
#include <QTimer>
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

// The code of an exchange we ended ourselves, kept on its reply.
constexpr char kEndedWith[] = "pollmintEndedWith";

void endWith(QNetworkReply* reply, int code) {
    if (reply->isFinished())
        return;
    reply->setProperty(kEndedWith, code);
    reply->abort();
}

// Content-Length values that disagree (Qt joins a header's values with commas) leave the end of
// the body unknown: no answer.
bool lengthsDisagree(const QByteArray& lengths) {
    const QList<QByteArray> values = lengths.split(',');
    for (const QByteArray& value : values)
        if (value.trimmed() != values.first().trimmed())
            return true;
    return false;
}

// Qt's transfer timeout ends an exchange only after that long without a byte: an answer that
// drips, or sends an interim answer every second, would go on. The deadline ends the whole
// exchange at its timeout, and the body stops once it passes the largest answer taken (a
// Content-Length past it at once; a body read into the reply's buffer, which holds one byte past
// it at most, when it fills).
void bound(QNetworkReply* reply, const ns::HttpRequest& request) {
    if (request.timeoutMs > 0 && !request.timeoutOnSilenceOnly) {
        auto* deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        deadline->setTimerType(Qt::PreciseTimer);
        QObject::connect(deadline, &QTimer::timeout, reply,
                         [reply] { endWith(reply, ns::HttpClient::TimedOut); });
        deadline->start(request.timeoutMs);
    }
    constexpr qint64 most = ns::HttpClient::kMaxAnswerBytes;
    reply->setReadBufferSize(most + 1);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        if (lengthsDisagree(reply->rawHeader("Content-Length")) ||
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > most)
            endWith(reply, ns::HttpClient::BadServerResponse);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > most)
            endWith(reply, ns::HttpClient::BadServerResponse);
    });
}

// The one start of every exchange of the program (send, sendFromNetworkThread, sendBlocking).
QNetworkReply* start(QNetworkAccessManager& manager, const ns::HttpRequest& request) {
    const QNetworkRequest qreq = toQt(request);
    QNetworkReply* reply = nullptr;
    if (request.method == "GET")
        reply = manager.get(qreq);
    else if (request.method == "DELETE")
        reply = manager.deleteResource(qreq);
    else if (request.method == "HEAD")
        reply = manager.head(qreq);
    else
        reply = manager.sendCustomRequest(qreq, request.method, request.body);
    bound(reply, request);
    return reply;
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
    case QNetworkReply::ProtocolFailure:
        return ns::HttpClient::BadServerResponse;
    default:
        return ns::HttpClient::Unknown;
    }
}

// True for the errors Qt gives an answer by its HTTP status (4xx, 5xx): those are answers.
bool isStatusError(QNetworkReply::NetworkError error) {
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError || // a 400
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

ns::HttpResponse collect(QNetworkReply* reply) {
    ns::HttpResponse response;
    if (const QVariant ended = reply->property(kEndedWith); ended.isValid()) {
        response.error = ns::HttpError{QString(), ended.toInt(), QString()};
        return response;
    }
    // An HTTP status is an answer, not a failure of the exchange; the caller judges it. An
    // answer cut short (a connection lost in its body) is a failure.
    const QNetworkReply::NetworkError error = reply->error();
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (error != QNetworkReply::NoError && (response.status == 0 || !isStatusError(error))) {
        response.status = 0;
        response.error = ns::HttpError{QString(), codeFor(error), QString()};
        return response;
    }
    // Qt takes an interim answer (1xx but 100 Continue) for the final one: no answer.
    if (response.status < 200 && response.status != 0) {
        response.status = 0;
        response.error = ns::HttpError{QString(), ns::HttpClient::BadServerResponse, QString()};
        return response;
    }
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    response.takeContentType(reply->rawHeader("Content-Type"));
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
