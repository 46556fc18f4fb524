#pragma once

#include "sandbox/HttpServer.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <functional>
#include <memory>

class QThread;

namespace crypto {
class RsaPrivateKey;
}

namespace sandbox {

// One request as the sandbox received it; the envelope fields are filled for "do.php" posts.
struct RecordedRequest : HttpRequest {
    bool opened = false;
    QString openError;
    QByteArray parameterText;
    QJsonObject parameters;
    QString action;

    // A parameter's value as text; empty when absent.
    QString parameter(const QString& name) const;
};

// Plays the application server on 127.0.0.1. It serves from its own thread, so code under test may
// block the main thread or a worker on a request. Scripts, routes and records may be used from any
// thread; start, stop and destruction belong to the thread that created it.
//
// A sealed "do.php" post is answered, in order, by the action's queued once-replies, its persistent
// script, its handler (a reply computed from the request), the demo file <dataDir>/<action>.json,
// and otherwise fails closed with 501 naming the action, so nothing passes on a reply that nobody
// scripted. Other paths go to the routes (longest prefix wins) or get 404.
class SandboxServer {
public:
    struct Options {
        QString privateKeyPath;
        QString dataDir;  // empty: no demo data
        quint16 port = 0; // 0: an ephemeral port
        // A connection silent this long before its request is whole is closed.
        int idleTimeoutMs = HttpServer::DefaultIdleTimeoutMs;
    };
    // Route handlers and the observer run on the server thread, outside the server's lock.
    using Handler = std::function<Reply(const RecordedRequest&)>;
    using Observer = std::function<void(const RecordedRequest&, const Reply&)>;

    explicit SandboxServer(Options options);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Loads the private key and listens; false (with a warning) when either fails.
    bool start();
    // Closes every connection; replies still waiting on their delay are dropped.
    void stop();
    quint16 port() const;
    QString rootUrl() const; // "http://127.0.0.1:<port>/"

    void script(const QString& action, Reply reply);
    void scriptOnce(const QString& action, Reply reply);
    void clearScripts();
    // Computes the replies of an action that has no script (scripts still win, so a test can
    // override a handler). Runs on the server thread, outside the server's lock.
    void handle(const QString& action, Handler handler);

    // An empty method matches every method.
    void addRoute(const QByteArray& method, const QString& pathPrefix, Handler handler);
    void setObserver(Observer observer);

    // The latest requests, oldest first; at most the record limit of them.
    QList<RecordedRequest> requests() const;
    void setRecordLimit(qsizetype limit);
    static constexpr qsizetype DefaultRecordLimit = 1000;
    QList<RecordedRequest> requestsFor(const QString& action) const;
    // Every request of `action` since the start or the last clearRequests(), the ones the
    // bounded record no longer holds included, so a count never stands still while requests come.
    int requestCount(const QString& action) const;
    void clearRequests();
    // The distinct actions counted at most; requests of further names are recorded, not counted.
    static constexpr qsizetype MaxCountedActions = 4096;

private:
    struct Route {
        QByteArray method;
        QString prefix;
        Handler handler;
    };

    Reply answer(const HttpRequest& request);
    Reply answerAction(RecordedRequest& record);
    Reply answerRoute(const RecordedRequest& record);

    const Options options_;
    std::shared_ptr<crypto::RsaPrivateKey> key_;
    std::unique_ptr<QThread> thread_;
    quint16 port_ = 0;

    mutable QMutex mutex_; // guards everything below
    QHash<QString, Reply> scripts_;
    QHash<QString, QList<Reply>> onceScripts_;
    QHash<QString, Handler> handlers_;
    QList<Route> routes_;
    QList<RecordedRequest> records_;
    QHash<QString, int> counts_;
    qsizetype recordLimit_ = DefaultRecordLimit;
    Observer observer_;
};

} // namespace sandbox
