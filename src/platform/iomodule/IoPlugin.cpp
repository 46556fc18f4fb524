#include "platform/iomodule/IoPlugin.h"

#include "platform/foundation/MainThreadCall.h"
#include "platform/iomodule/HttpNetwork.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkInterface>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace iomodule {

namespace {

ns::HttpResponse failure(int code) {
    ns::HttpResponse response;
    response.error = ns::HttpError{QString(), code, QString()};
    return response;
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

// The exchange's `done` for a completion of the main thread: the completion is moved into the
// call posted there, so the network thread never holds the last of it, whichever thread runs
// first. `answer` turns the response into the completion's call.
template <class Completion, class Answer>
HttpNetwork::Done onMainWith(Completion completion, Answer answer) {
    return [completion = std::move(completion),
            answer = std::move(answer)](const ns::HttpResponse& response) mutable {
        ns::callOnMainThread([completion = std::move(completion), answer, response] {
            answer(completion, response);
        });
    };
}

// What a blocking caller waits for: the exchange's response, or the network's end, which drops
// the exchange's completion (and with it the last hold on this one) unrun.
class Outcome {
public:
    struct Hold {
        std::shared_ptr<Outcome> outcome;
        ~Hold() {
            std::lock_guard lock(outcome->mutex_);
            outcome->held_ = false;
            outcome->changed_.notify_all();
        }
    };

    void give(const ns::HttpResponse& response) {
        std::lock_guard lock(mutex_);
        response_ = response;
        changed_.notify_all();
    }

    ns::HttpResponse wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return response_ || !held_; });
        return response_ ? *response_ : failure(ns::HttpClient::Cancelled);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<ns::HttpResponse> response_;
    bool held_ = true;
};

} // namespace

void IoPlugin::send(const ns::HttpRequest& request, Completion done) {
    HttpNetwork::start(request, {},
                       onMainWith(std::move(done),
                                  [](const Completion& completion,
                                     const ns::HttpResponse& response) { completion(response); }));
}

void IoPlugin::openConnections(const QUrl& server, int connections) {
    HttpNetwork::open(server, connections);
}

ns::HttpResponse IoPlugin::sendBlocking(const ns::HttpRequest& request) {
    auto outcome = std::make_shared<Outcome>();
    auto hold = std::make_shared<Outcome::Hold>();
    hold->outcome = outcome;
    if (!HttpNetwork::start(request, {}, [hold = std::move(hold)](const ns::HttpResponse& r) {
            hold->outcome->give(r);
        }))
        return failure(ns::HttpClient::Cancelled);
    return outcome->wait();
}

void IoPlugin::fetch(const QUrl& url, int timeoutMs, qint64 maxBytes, int maxRedirects,
                     std::function<void(std::optional<QByteArray>)> done) {
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = timeoutMs;
    const ExchangeRules rules{maxRedirects, std::min(maxBytes, ns::HttpClient::kMaxAnswerBytes)};
    using Completion = std::function<void(std::optional<QByteArray>)>;
    HttpNetwork::start(request, rules,
                       onMainWith(std::move(done), [](const Completion& completion,
                                                      const ns::HttpResponse& response) {
                           if (response.error || response.status < 200 || response.status > 299)
                               completion(std::nullopt);
                           else
                               completion(response.body);
                       }));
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
