#include "platform/sealmodule/PlainExchange.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace sealmodule {

namespace {

using Client = ns::HttpClient;

constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = qsizetype(256) * 1024 * 1024;

PlainExchange*& instance() {
    static PlainExchange* value = nullptr;
    return value;
}

std::mutex& instanceMutex() {
    static std::mutex value;
    return value;
}

PlainExchange::Endpoint endpointOf(const QUrl& url) {
    return {url.host(QUrl::FullyEncoded).toStdString(), url.port(80)};
}

QByteArray hostHeader(const PlainExchange::Endpoint& endpoint) {
    QByteArray host = QByteArray::fromStdString(endpoint.host);
    if (host.contains(':'))
        host = '[' + host + ']';
    if (endpoint.port != 80)
        host += ':' + QByteArray::number(endpoint.port);
    return host;
}

bool isTokenOrValue(const QByteArray& text) {
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

// The request as it goes on the wire; empty when a header cannot be written as one.
QByteArray requestBytes(const ns::HttpRequest& request) {
    QByteArray target = request.url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (request.url.hasQuery())
        target += '?' + request.url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray bytes = request.method + ' ' + target +
                       " HTTP/1.1\r\nHost: " + hostHeader(endpointOf(request.url)) + "\r\n";
    for (const auto& [name, value] : request.headers) {
        if (name.isEmpty() || name.contains(':') || !isTokenOrValue(name) || !isTokenOrValue(value))
            return {};
        const QByteArray lower = name.toLower();
        if (lower == "host" || lower == "content-length" || lower == "connection" ||
            lower == "transfer-encoding")
            continue;
        bytes += name + ": " + value + "\r\n";
    }
    if (!request.body.isEmpty() || request.method == "POST" || request.method == "PUT" ||
        request.method == "PATCH")
        bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    bytes += "Connection: keep-alive\r\n\r\n";
    return bytes + request.body;
}

ns::HttpResponse failed(int code) {
    ns::HttpResponse response;
    response.error = ns::HttpError{QString(), code, QString()};
    return response;
}

// One exchange's reading and writing on a connected socket.
class Conversation {
public:
    Conversation(const PlainExchange& exchange, int socket, int timeoutMs)
        : exchange_(exchange), socket_(socket), timeoutMs_(timeoutMs) {}

    // 0, or the code the exchange failed with.
    int write(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = ::send(socket_, bytes.constData() + done,
                                        size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (sent > 0) {
                done += sent;
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (const int code = waitFor(POLLOUT))
                    return code;
                continue;
            }
            return Client::NetworkConnectionLost;
        }
        return 0;
    }

    // Reads the answer to a request sent with `method`. 0, or the code the exchange failed with.
    int read(const QByteArray& method, ns::HttpResponse& response) {
        QByteArray version;
        for (;;) {
            qsizetype end;
            while ((end = buffer_.indexOf("\r\n\r\n")) < 0) {
                if (buffer_.size() > kMaxHeadBytes)
                    return Client::BadServerResponse;
                if (const int code = more())
                    return code;
            }
            if (!readHead(buffer_.left(end), version, response))
                return Client::BadServerResponse;
            buffer_.remove(0, end + 4);
            if (response.status >= 200)
                break;
            response.headers.clear(); // an interim answer: the real one follows
        }
        const QByteArray connection = response.header("Connection").toLower();
        keepOpen_ = version == "HTTP/1.1" ? !connection.contains("close")
                                          : connection.contains("keep-alive");
        response.takeContentType(response.header("Content-Type"));
        if (method == "HEAD" || response.status == 204 || response.status == 304)
            return finishBody(response, QByteArray());
        if (response.header("Transfer-Encoding").toLower().contains("chunked"))
            return readChunked(response);
        const QByteArray length = response.header("Content-Length").trimmed();
        if (!length.isEmpty()) {
            bool ok = false;
            const qlonglong size = length.toLongLong(&ok);
            if (!ok || size < 0 || size > kMaxBodyBytes)
                return Client::BadServerResponse;
            while (buffer_.size() < size)
                if (const int code = more())
                    return code;
            return finishBody(response, buffer_.left(qsizetype(size)), buffer_.size() > size);
        }
        // The answer runs to the connection's end.
        keepOpen_ = false;
        for (;;) {
            const int code = more();
            if (code == Client::NetworkConnectionLost && closed_)
                return finishBody(response, buffer_);
            if (code)
                return code;
            if (buffer_.size() > kMaxBodyBytes)
                return Client::BadServerResponse;
        }
    }

    bool keepOpen() const { return keepOpen_; }
    // True once any byte of the answer came.
    bool heardBack() const { return heardBack_; }

private:
    int waitFor(short events) {
        switch (exchange_.wait(socket_, events, timeoutMs_)) {
        case PlainExchange::Wait::Ready:
            return 0;
        case PlainExchange::Wait::TimedOut:
            return Client::TimedOut;
        case PlainExchange::Wait::Ended:
            break;
        }
        return Client::Cancelled;
    }

    // Appends what comes next to the buffer: 0, or the code the exchange failed with.
    int more() {
        char chunk[16384];
        for (;;) {
            const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
            if (got > 0) {
                heardBack_ = true;
                buffer_.append(chunk, got);
                return 0;
            }
            if (got == 0) {
                closed_ = true;
                return Client::NetworkConnectionLost;
            }
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (const int code = waitFor(POLLIN))
                    return code;
                continue;
            }
            return Client::NetworkConnectionLost;
        }
    }

    static bool readHead(const QByteArray& head, QByteArray& version, ns::HttpResponse& response) {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
        version = status.value(0);
        if (version != "HTTP/1.1" && version != "HTTP/1.0")
            return false;
        bool ok = false;
        response.status = status.value(1).toInt(&ok);
        if (!ok || status.value(1).size() != 3 || response.status < 100)
            return false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line =
                lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                return false;
            response.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        return true;
    }

    int readChunked(ns::HttpResponse& response) {
        QByteArray body;
        for (;;) {
            qsizetype lineEnd;
            while ((lineEnd = buffer_.indexOf("\r\n")) < 0)
                if (const int code = more())
                    return code;
            const QByteArray sizeText = buffer_.left(lineEnd).split(';').value(0).trimmed();
            bool ok = false;
            const qlonglong size = sizeText.toLongLong(&ok, 16);
            if (!ok || size < 0 || body.size() + size > kMaxBodyBytes)
                return Client::BadServerResponse;
            buffer_.remove(0, lineEnd + 2);
            if (size == 0)
                break;
            while (buffer_.size() < size + 2)
                if (const int code = more())
                    return code;
            if (buffer_.mid(qsizetype(size), 2) != "\r\n")
                return Client::BadServerResponse;
            body += buffer_.left(qsizetype(size));
            buffer_.remove(0, qsizetype(size) + 2);
        }
        // Trailers, up to the empty line.
        for (;;) {
            qsizetype lineEnd;
            while ((lineEnd = buffer_.indexOf("\r\n")) < 0)
                if (const int code = more())
                    return code;
            buffer_.remove(0, lineEnd + 2);
            if (lineEnd == 0)
                break;
        }
        return finishBody(response, body, !buffer_.isEmpty());
    }

    int finishBody(ns::HttpResponse& response, const QByteArray& body, bool moreFollowed = false) {
        response.body = body;
        // Bytes past the answer leave the connection in an unknown state.
        if (moreFollowed)
            keepOpen_ = false;
        return 0;
    }

    const PlainExchange& exchange_;
    int socket_;
    int timeoutMs_;
    QByteArray buffer_;
    bool keepOpen_ = false;
    bool heardBack_ = false;
    bool closed_ = false;
};

} // namespace

PlainExchange& PlainExchange::shared() {
    std::lock_guard lock(instanceMutex());
    PlainExchange*& self = instance();
    if (!self) {
        self = new PlainExchange;
        qAddPostRoutine(end);
    }
    return *self;
}

PlainExchange::PlainExchange() {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;
}

PlainExchange::~PlainExchange() {
    for (const auto& [endpoint, sockets] : open_)
        for (int socket : sockets)
            ::close(socket);
    for (int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

void PlainExchange::end() {
    PlainExchange* self = nullptr;
    {
        std::lock_guard lock(instanceMutex());
        self = std::exchange(instance(), nullptr);
    }
    if (!self)
        return;
    std::vector<Worker> workers;
    {
        std::lock_guard lock(self->mutex_);
        self->ending_ = true;
        workers = std::exchange(self->workers_, {});
    }
    if (self->wake_[1] >= 0)
        (void)!::write(self->wake_[1], "x", 1);
    self->opened_.notify_all();
    self->writes_.turnPassed.notify_all();
    self->deliveries_.turnPassed.notify_all();
    for (Worker& worker : workers)
        worker.thread.join();
    delete self;
}

void PlainExchange::spawn(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (ending_)
        return;
    // Threads that have finished are joined as new ones start.
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.finished->load())
            return false;
        worker.thread.join();
        return true;
    });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back(Worker{std::thread([work = std::move(work), finished] {
                                  work();
                                  finished->store(true);
                              }),
                              finished});
}

PlainExchange::Wait PlainExchange::wait(int socket, short events, int timeoutMs) const {
    pollfd fds[2] = {{socket, events, 0}, {wake_[0], POLLIN, 0}};
    const nfds_t count = wake_[0] >= 0 ? 2 : 1;
    for (;;) {
        const int ready = ::poll(fds, count, timeoutMs <= 0 ? -1 : timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Wait::TimedOut;
        if (count == 2 && (fds[1].revents & POLLIN))
            return Wait::Ended;
        return Wait::Ready; // a failed socket says how on its next read or write
    }
}

int PlainExchange::connectTo(const Endpoint& endpoint, int timeoutMs, int& code) const {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(endpoint.port);
    if (::getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        code = Client::CannotFindHost;
        return -1;
    }
    code = Client::CannotConnectToHost;
    int connected = -1;
    for (addrinfo* address = found; address && connected < 0; address = address->ai_next) {
        const int socket =
            ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                     address->ai_protocol);
        if (socket < 0)
            continue;
        if (::connect(socket, address->ai_addr, address->ai_addrlen) == 0 || errno == EINPROGRESS) {
            const Wait waited = wait(socket, POLLOUT, timeoutMs);
            int error = 0;
            socklen_t length = sizeof error;
            if (waited == Wait::Ready &&
                ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                const int on = 1;
                ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                connected = socket;
                continue;
            }
            if (waited != Wait::Ready) {
                code = waited == Wait::TimedOut ? Client::TimedOut : Client::Cancelled;
                ::close(socket);
                break;
            }
        }
        ::close(socket);
    }
    ::freeaddrinfo(found);
    return connected;
}

namespace {

constexpr std::size_t kMaxKeptPerHost = 6;

// True while a kept connection can take a request: one the server has closed reads as ended,
// one it has written to unasked as not waiting; either is no use.
bool isWaiting(int socket) {
    char probe;
    const ssize_t got = ::recv(socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

} // namespace

int PlainExchange::takeOpen(const Endpoint& endpoint) {
    std::unique_lock lock(mutex_);
    opened_.wait(lock,
                 [&] { return ending_ || !open_[endpoint].empty() || opening_[endpoint] == 0; });
    // The longest open first, for the order of the requests (see exchange()).
    std::deque<int>& sockets = open_[endpoint];
    while (!sockets.empty()) {
        const int socket = sockets.front();
        sockets.pop_front();
        if (isWaiting(socket))
            return socket;
        ::close(socket);
    }
    return -1;
}

void PlainExchange::keepOpen(const Endpoint& endpoint, int socket) {
    {
        std::lock_guard lock(mutex_);
        if (!ending_) {
            // What the servers have closed goes as a connection is kept, whatever its host
            // (a host no exchange goes to again would keep its closed connections for good),
            // and a host keeps a few at most.
            for (auto it = open_.begin(); it != open_.end();) {
                std::erase_if(it->second, [](int kept) {
                    if (isWaiting(kept))
                        return false;
                    ::close(kept);
                    return true;
                });
                const auto opening = opening_.find(it->first);
                const bool awaited = opening != opening_.end() && opening->second > 0;
                it = it->second.empty() && !awaited ? open_.erase(it) : std::next(it);
            }
            std::deque<int>& sockets = open_[endpoint];
            sockets.push_back(socket);
            socket = -1;
            while (sockets.size() > kMaxKeptPerHost) {
                ::close(sockets.front());
                sockets.pop_front();
            }
        }
    }
    if (socket >= 0)
        ::close(socket);
    opened_.notify_all();
}

// Holds an exchange's turn in one of the two orders; passes it on when it is done with it.
class PlainExchange::Turn {
public:
    Turn(PlainExchange& exchange, Order& order, quint64 number)
        : exchange_(exchange), order_(order), number_(number) {}
    ~Turn() { pass(); }

    // Once passed, the turn is not taken again: a request sent once more goes at once.
    void take() {
        if (passed_)
            return;
        std::unique_lock lock(exchange_.mutex_);
        order_.turnPassed.wait(lock, [&] { return exchange_.ending_ || order_.next == number_; });
    }

    void pass() {
        if (std::exchange(passed_, true))
            return;
        {
            std::unique_lock lock(exchange_.mutex_);
            // One that ends before its turn comes is skipped when it does.
            order_.passed.insert(number_);
            while (order_.passed.erase(order_.next))
                ++order_.next;
        }
        order_.turnPassed.notify_all();
    }

private:
    PlainExchange& exchange_;
    Order& order_;
    quint64 number_;
    bool passed_ = false;
};

ns::HttpResponse PlainExchange::exchange(const ns::HttpRequest& request, quint64 number) {
    Turn turn(*this, writes_, number);
    const QByteArray bytes = requestBytes(request);
    if (bytes.isEmpty())
        return failed(Client::BadURL);
    const Endpoint endpoint = endpointOf(request.url);
    // A connection kept from an earlier exchange may have been closed by the server as the
    // request went: the request is sent once more on a new connection when that one ended
    // without a byte of answer.
    for (int attempt = 0;; ++attempt) {
        // The requests go in the order they were given, as the server may expect them: each
        // takes its connection and is written in its turn (a server reads the connections it
        // has data on in the order it accepted them), and is answered on its own connection.
        turn.take();
        int code = 0;
        int socket = attempt == 0 ? takeOpen(endpoint) : -1;
        const bool kept = socket >= 0;
        if (!kept)
            socket = connectTo(endpoint, request.timeoutMs, code);
        if (socket < 0)
            return failed(code); // the turn passes on
        Conversation conversation(*this, socket, request.timeoutMs);
        ns::HttpResponse response;
        code = conversation.write(bytes);
        turn.pass();
        if (!code)
            code = conversation.read(request.method, response);
        if (!code) {
            if (conversation.keepOpen())
                keepOpen(endpoint, socket);
            else
                ::close(socket);
            return response;
        }
        ::close(socket);
        if (!(kept && code == Client::NetworkConnectionLost && !conversation.heardBack()))
            return failed(code);
    }
}

void PlainExchange::send(const ns::HttpRequest& request, io::SealProvider::Completion done) {
    quint64 number = 0;
    {
        std::lock_guard lock(mutex_);
        number = given_++;
    }
    spawn([this, request, number, done = std::move(done)] {
        const ns::HttpResponse response = exchange(request, number);
        // The completions come in the order of the requests too, as they would from one
        // connection: an answer that comes first waits for those to the requests before it.
        Turn turn(*this, deliveries_, number);
        turn.take();
        if (response.error && response.error->code == Client::Cancelled)
            return; // the application is going
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, response] { done(response); },
            Qt::QueuedConnection);
    });
}

void PlainExchange::open(const QUrl& server, int connections) {
    const Endpoint endpoint = endpointOf(server);
    for (int i = 0; i < connections; ++i) {
        {
            std::lock_guard lock(mutex_);
            if (ending_)
                return;
            ++opening_[endpoint];
        }
        spawn([this, endpoint] {
            int code = 0;
            const int socket = connectTo(endpoint, ns::HttpRequest().timeoutMs, code);
            {
                std::lock_guard lock(mutex_);
                --opening_[endpoint];
            }
            if (socket >= 0)
                keepOpen(endpoint, socket);
            else
                opened_.notify_all();
        });
    }
}

} // namespace sealmodule
