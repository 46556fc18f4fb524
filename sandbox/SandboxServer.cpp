/*
 * Runs the sandbox HTTP server on its own thread and answers each request either as a sealed
 * do.php action or through the path routes. start loads the RSA key, moves an HttpServer to a new
 * thread and blocks until it listens; each request then comes back through answer on that thread.
 * answer fills a RecordedRequest, picks answerAction or answerRoute, records and counts the
 * request under mutex_, and calls the observer outside the lock. Scripts, handlers, routes and
 * records all share that one mutex, so the setters can run from any thread while requests are
 * served.
 */
#include "sandbox/SandboxServer.h"

#include "crypto/Crypto.h"
#include "sandbox/Envelope.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace sandbox {

namespace {

// Action names become file names, so only plain names may reach the data folder.
bool isPlainName(const QString& action) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    return plain.match(action).hasMatch();
}

} // namespace

QString RecordedRequest::parameter(const QString& name) const {
    // Numbers and booleans become text through QVariant, so 5 gives "5"; an absent key gives an
    // empty string.
    return parameters.value(name).toVariant().toString();
}

SandboxServer::SandboxServer(Options options) : options_(std::move(options)) {}

SandboxServer::~SandboxServer() {
    stop();
}

bool SandboxServer::start() {
    // A second start while running reports success without reloading the key or changing the port.
    if (thread_)
        return true;
    QFile keyFile(options_.privateKeyPath);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        qWarning("sandbox: cannot read the private key %s", qPrintable(options_.privateKeyPath));
        return false;
    }
    // The key must load before the thread starts, because answerAction dereferences key_ for every
    // sealed post.
    key_ = crypto::RsaPrivateKey::fromPem(keyFile.readAll());
    if (!key_) {
        qWarning("sandbox: %s holds no RSA private key", qPrintable(options_.privateKeyPath));
        return false;
    }

    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("sandbox"));
    // The lambda captures this, so the thread must be joined before the server goes away; the
    // destructor's stop() does that.
    auto* http = new HttpServer([this](const HttpRequest& request) { return answer(request); });
    http->setIdleTimeoutMs(options_.idleTimeoutMs);
    http->moveToThread(thread_.get());
    // The server and its sockets are deleted on their own thread as it winds down.
    QObject::connect(thread_.get(), &QThread::finished, http, &QObject::deleteLater);
    thread_->start();

    bool listening = false;
    // The blocking queued call runs listen on the server thread and waits for it, so listening and
    // port_ are set before start returns. With port 0, port_ holds the port the system chose.
    QMetaObject::invokeMethod(
        http,
        [&] {
            listening = http->listen(QHostAddress::LocalHost, options_.port);
            port_ = http->port();
        },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        qWarning("sandbox: cannot listen on 127.0.0.1:%u", unsigned(options_.port));
        // A failed listen tears the thread down again, so the server is left as it was before
        // start.
        stop();
    }
    return listening;
}

void SandboxServer::stop() {
    if (!thread_)
        return;
    thread_->quit();
    // wait() returns after finished has fired, which schedules the HttpServer's deletion on that
    // thread.
    thread_->wait();
    thread_.reset();
    port_ = 0;
}

quint16 SandboxServer::port() const {
    return port_;
}

QString SandboxServer::rootUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

void SandboxServer::script(const QString& action, Reply reply) {
    QMutexLocker lock(&mutex_);
    scripts_.insert(action, std::move(reply));
}

void SandboxServer::scriptOnce(const QString& action, Reply reply) {
    QMutexLocker lock(&mutex_);
    // Once-replies queue per action and are answered oldest first.
    onceScripts_[action].append(std::move(reply));
}

void SandboxServer::clearScripts() {
    QMutexLocker lock(&mutex_);
    scripts_.clear();
    onceScripts_.clear();
}

void SandboxServer::handle(const QString& action, Handler handler) {
    QMutexLocker lock(&mutex_);
    handlers_.insert(action, std::move(handler));
}

void SandboxServer::addRoute(const QByteArray& method, const QString& pathPrefix, Handler handler) {
    QMutexLocker lock(&mutex_);
    routes_.append({method, pathPrefix, std::move(handler)});
}

void SandboxServer::setObserver(Observer observer) {
    QMutexLocker lock(&mutex_);
    observer_ = std::move(observer);
}

QList<RecordedRequest> SandboxServer::requests() const {
    QMutexLocker lock(&mutex_);
    return records_;
}

QList<RecordedRequest> SandboxServer::requestsFor(const QString& action) const {
    QList<RecordedRequest> found;
    for (const auto& record : requests())
        if (record.action == action)
            found.append(record);
    return found;
}

int SandboxServer::requestCount(const QString& action) const {
    QMutexLocker lock(&mutex_);
    return counts_.value(action);
}

void SandboxServer::setRecordLimit(qsizetype limit) {
    QMutexLocker lock(&mutex_);
    // The limit is at least 1. Lowering it from 1000 to 10 on a full record drops all but the
    // newest 10 at once.
    recordLimit_ = std::max<qsizetype>(1, limit);
    while (records_.size() > recordLimit_)
        records_.removeFirst();
}

void SandboxServer::clearRequests() {
    QMutexLocker lock(&mutex_);
    records_.clear();
    counts_.clear();
}

Reply SandboxServer::answer(const HttpRequest& request) {
    RecordedRequest record;
    // Copies only the HTTP part; the envelope fields keep their defaults unless answerAction fills
    // them.
    static_cast<HttpRequest&>(record) = request;
    // Only a POST to exactly "/do.php" is opened as an envelope; a GET there goes to the routes.
    const bool sealed = request.method == "POST" && request.path == u"/do.php";
    const Reply reply = sealed ? answerAction(record) : answerRoute(record);
    Observer observer;
    {
        QMutexLocker lock(&mutex_);
        records_.append(record);
        // Once MaxCountedActions distinct names exist, new names go uncounted while known ones
        // keep counting. Route requests count under the empty action.
        if (counts_.size() < MaxCountedActions || counts_.contains(record.action))
            ++counts_[record.action];
        // A bounded record: a long demo session keeps only its latest requests.
        while (records_.size() > recordLimit_)
            records_.removeFirst();
        // The observer is copied so it runs after the lock is released and may call back into the
        // server.
        observer = observer_;
    }
    if (observer)
        observer(record, reply);
    return reply;
}

Reply SandboxServer::answerAction(RecordedRequest& record) {
    const OpenedEnvelope opened = openEnvelope(record.body, *key_);
    // The outcome of opening is recorded even on failure, so requests() shows why a post was
    // refused.
    record.opened = opened.ok;
    record.openError = opened.error;
    record.parameterText = opened.parameterText;
    record.parameters = opened.parameters;
    if (!opened.ok)
        return Reply::text(400, QStringLiteral("cannot open the request: ") + opened.error);
    record.action = record.parameters.value(u"action").toString();
    if (record.action.isEmpty())
        return Reply::text(400, QStringLiteral("the parameters name no action"));
    Handler handler;
    {
        QMutexLocker lock(&mutex_);
        if (auto once = onceScripts_.find(record.action); once != onceScripts_.end()) {
            // Takes the oldest queued reply; an emptied queue is erased so the persistent script
            // answers next.
            Reply reply = once->takeFirst();
            if (once->isEmpty())
                onceScripts_.erase(once);
            return reply;
        }
        if (auto scripted = scripts_.constFind(record.action); scripted != scripts_.cend())
            return *scripted;
        // The handler is copied out and called after unlocking, so it may itself call script or
        // handle.
        handler = handlers_.value(record.action);
    }
    if (handler)
        return handler(record);
    if (!isPlainName(record.action))
        return Reply::text(400, QStringLiteral("not a plain action name: ") + record.action);
    if (!options_.dataDir.isEmpty()) {
        // Action "getList" reads <dataDir>/getList.json; its bytes become the body with the
        // Reply's other fields left at their defaults.
        QFile demo(QDir(options_.dataDir).filePath(record.action + QStringLiteral(".json")));
        if (demo.open(QIODevice::ReadOnly)) {
            Reply reply;
            reply.body = demo.readAll();
            return reply;
        }
    }
    return Reply::text(501, QStringLiteral("no reply for action ") + record.action);
}

Reply SandboxServer::answerRoute(const RecordedRequest& record) {
    Handler handler;
    {
        QMutexLocker lock(&mutex_);
        // The longest matching prefix wins. Because the comparison is strict, the earliest-added
        // route wins among prefixes of equal length; "/image/" beats "/" for "/image/a.png".
        qsizetype longest = -1;
        for (const auto& route : routes_) {
            const bool methodMatches = route.method.isEmpty() || route.method == record.method;
            if (methodMatches && record.path.startsWith(route.prefix) &&
                route.prefix.size() > longest) {
                longest = route.prefix.size();
                handler = route.handler;
            }
        }
    }
    if (handler)
        return handler(record);
    return Reply::text(
        404,
        QStringLiteral("no route for %1 %2").arg(QString::fromLatin1(record.method), record.path));
}

} // namespace sandbox
