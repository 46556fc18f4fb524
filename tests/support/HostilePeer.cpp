/*
 * A loopback TCP server whose per-connection behaviour is supplied by the test, plus helpers that
 * measure how the HTTP client copes with it. The acceptor thread starts one thread per accepted
 * connection and runs serve_ on it. A self-pipe is the shared stop signal: every wait polls its
 * read end, and the destructor writes one byte that stays unread, so all waits see it.
 * expectEachEnds drives the whole check per row: it sends through both client entry points, then
 * compares the outcomes, timings and peak memory growth.
 */
#include "support/HostilePeer.h"

#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <arpa/inet.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace support {

std::string HostilePeer::Connection::readRequest() {
    std::string request;
    char buffer[4096];
    // Stops at the blank line ending the head, after two seconds with nothing readable, when the
    // peer stops, or when the client closes.
    while (request.find("\r\n\r\n") == std::string::npos && waitReadable(2000)) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, std::size_t(n));
    }
    return request;
}

std::string HostilePeer::Connection::readWholeRequest() {
    std::string request = readRequest();
    const std::size_t headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return request;
    std::string head = request.substr(0, headEnd);
    for (char& c : head)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Lowercasing the head makes the match case-insensitive; the offset 17 skips the 17 characters
    // of "\r\ncontent-length:", and strtoul skips the spaces after the colon.
    const std::size_t field = head.find("\r\ncontent-length:");
    const std::size_t length =
        field == std::string::npos ? 0 : std::strtoul(head.c_str() + field + 17, nullptr, 10);
    char buffer[4096];
    // For example, a head ending at 100 with length 5 reads until the request holds 109 bytes;
    // without the field, only the head is awaited.
    while (request.size() < headEnd + 4 + length && waitReadable(2000)) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, std::size_t(n));
    }
    return request;
}

bool HostilePeer::Connection::write(const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        if (peer_.stopping_)
            return false;
        pollfd p{fd_, POLLOUT, 0};
        // The 50 ms poll bounds how long a stalled client can delay noticing stopping_.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        // MSG_NOSIGNAL turns a write to a closed client into an error instead of a SIGPIPE.
        const ssize_t n = ::send(fd_, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        written += std::size_t(n);
        peer_.sent_ += n;
    }
    return true;
}

void HostilePeer::Connection::stream(const std::string& bytes) {
    while (write(bytes)) {
    }
}

bool HostilePeer::Connection::pause(int ms) {
    pollfd p{peer_.stopPipe_[0], POLLIN, 0};
    // Only a timeout (poll answering 0) means the whole wait passed; the readable stop pipe, or a
    // poll error, gives false.
    return ::poll(&p, 1, ms) == 0;
}

void HostilePeer::Connection::reset() {
    // Zero linger makes the close that follows serve_ send a reset instead of a FIN.
    linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

bool HostilePeer::Connection::waitReadable(int ms) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {peer_.stopPipe_[0], POLLIN, 0}};
    // poll may wake for the stop pipe alone, so the socket's own revents decide the answer.
    return ::poll(p, 2, ms) > 0 && (p[0].revents & POLLIN);
}

HostilePeer::HostilePeer(Serve serve, bool filled) : serve_(std::move(serve)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Room for every connection of a burst of requests, so none waits on a dropped attempt.
    ::listen(listener_, filled ? 0 : 64);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::pipe(stopPipe_) != 0)
        ADD_FAILURE() << "no pipe";
    // The three non-blocking fillers occupy the listen queue, and the early return leaves no
    // acceptor thread, so later attempts are never answered.
    if (filled) {
        for (int i = 0; i < 3; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(filler);
        }
        return;
    }
    acceptor_ = std::thread([this] {
        ::pthread_setname_np(::pthread_self(), kThreadName);
        acceptAll();
    });
}

HostilePeer::~HostilePeer() {
    stopping_ = true;
    // The unread byte keeps the pipe readable, so every poll on it, in the acceptor and in each
    // connection, wakes now and on every later call.
    if (::write(stopPipe_[1], "x", 1) != 1)
        ADD_FAILURE() << "the peer's stop was not written";
    // The acceptor is joined first, so no new connection thread is added while connections_ is
    // joined under the lock.
    if (acceptor_.joinable())
        acceptor_.join();
    std::lock_guard lock(mutex_);
    for (std::thread& t : connections_)
        t.join();
    for (int fd : fillers_)
        ::close(fd);
    ::close(listener_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

QUrl HostilePeer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path));
}

void HostilePeer::acceptAll() {
    for (;;) {
        pollfd p[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // An infinite wait, ended only by a connection, the stop byte or a poll failure.
        if (::poll(p, 2, -1) <= 0 || (p[1].revents & POLLIN))
            return;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            ::pthread_setname_np(::pthread_self(), kThreadName);
            Connection connection(fd, *this);
            serve_(connection);
            ::close(fd);
        });
    }
}

qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void resetPeak() {
    // Writing 5 to clear_refs resets the kernel's peak resident size (VmHWM) to the current
    // resident size.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

ns::HttpRequest post(const QUrl& url, int timeoutMs) {
    ns::HttpRequest request;
    request.url = url;
    request.body = "envelope";
    request.headers.append(
        {QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")});
    request.timeoutMs = timeoutMs;
    return request;
}

std::shared_ptr<Outcomes> sendBoth(const ns::HttpRequest& request) {
    auto outcomes = std::make_shared<Outcomes>();
    // Both callbacks share the outcome record and clock by shared pointer, so the two times count
    // from the same start.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    ns::HttpClient::send(request, [outcomes, clock](const ns::HttpResponse& response) {
        outcomes->sent = response;
        outcomes->sentMs = clock->elapsed();
    });
    ns::HttpClient::sendMadeOnWorker(
        [request]() -> std::variant<ns::HttpRequest, ns::HttpError> { return request; },
        [outcomes, clock](const ns::HttpResponse& response) {
            outcomes->made = response;
            outcomes->madeMs = clock->elapsed();
        });
    return outcomes;
}

void expectEachEnds(const std::vector<Row>& rows) {
    const int timeoutMs = support::scaledMs(1500);
    const int marginMs = support::scaledMs(1000);
    // What the process may grow by for the two exchanges: twice the largest answer taken, the
    // copies the client makes of it, and room for the allocator.
    constexpr qint64 kMostGrowthKiB = 5 * ns::HttpClient::kMaxAnswerBytes / 1024;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HostilePeer peer(row.serve, row.filled);
        const qint64 before = statusKiB("VmRSS:");
        resetPeak();
        const auto outcomes = sendBoth(post(peer.url(), timeoutMs));
        // ASSERT_TRUE returns from the whole function, so an exchange that never ends skips the
        // remaining rows.
        ASSERT_TRUE(support::waitUntil([&] { return outcomes->sent && outcomes->made; },
                                       timeoutMs + marginMs));
        // The growth is the peak after the reset minus the resident size before, so it covers both
        // exchanges at once.
        const qint64 grownKiB = statusKiB("VmHWM:") - before;
        std::printf("  %-48s %5lld ms %5lld ms  peak +%lld KiB, sent %lld KiB\n", row.what,
                    static_cast<long long>(outcomes->sentMs),
                    static_cast<long long>(outcomes->madeMs), static_cast<long long>(grownKiB),
                    static_cast<long long>(peer.sent() / 1024));
        for (const auto* outcome : {&outcomes->sent, &outcomes->made}) {
            // A code of 0 means both entry points must succeed with the body "hello"; any other
            // row must fail with exactly that code and a described error.
            if (row.code == 0) {
                EXPECT_FALSE((*outcome)->error);
                EXPECT_EQ((*outcome)->body, QByteArray("hello"));
                continue;
            }
            if (!(*outcome)->error) {
                ADD_FAILURE() << "answered with status " << (*outcome)->status;
                continue;
            }
            EXPECT_EQ((*outcome)->error->code, row.code);
            EXPECT_FALSE((*outcome)->error->localizedDescription.isEmpty());
        }
        EXPECT_LE(outcomes->sentMs, timeoutMs + marginMs);
        EXPECT_LE(outcomes->madeMs, timeoutMs + marginMs);
        EXPECT_LT(grownKiB, kMostGrowthKiB);
    }
}

} // namespace support
