#pragma once

#include "platform/foundation/HttpClient.h"

#include <QUrl>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace support {

// A peer of the test's own on 127.0.0.1: each connection it accepts gets `serve` on a thread of
// its own, with the peer's stop to watch. Counts the bytes it wrote.
class HostilePeer {
public:
    // The name of the peer's threads, whose processor time is not the program's.
    static constexpr char kThreadName[] = "hostile-peer";

    class Connection {
    public:
        Connection(int fd, HostilePeer& peer) : fd_(fd), peer_(peer) {}
        // The request's head and body as far as it came within a short wait.
        std::string readRequest();
        // The request's head and the whole of the body its Content-Length declares, as far as
        // it came within a short wait of each part.
        std::string readWholeRequest();
        // False once the client has gone or the peer stops.
        bool write(const std::string& bytes);
        // Writes `bytes` again and again as fast as the client takes them, until it goes.
        void stream(const std::string& bytes);
        // Waits `ms` or until the peer stops; false when it stops.
        bool pause(int ms);
        // Ends the connection with a reset rather than an orderly close.
        void reset();

    private:
        bool waitReadable(int ms);
        int fd_;
        HostilePeer& peer_;
    };
    using Serve = std::function<void(Connection&)>;

    // `filled` leaves the accept queue full and never accepts: connection attempts are dropped.
    explicit HostilePeer(Serve serve, bool filled = false);
    ~HostilePeer();
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    QUrl url(const QString& path = QStringLiteral("do.php")) const;
    qint64 sent() const { return sent_; }

private:
    void acceptAll();

    Serve serve_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    quint16 port_ = 0;
    std::vector<int> fillers_;
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> sent_{0};
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// Kibibytes of a "Vm..." line of this process's status.
qint64 statusKiB(const char* field);

// Starts the peak resident size afresh from the current one.
void resetPeak();

// A form post of a short body to `url`.
ns::HttpRequest post(const QUrl& url, int timeoutMs);

// The request given to both of the program's entry points at once; each outcome as it comes,
// with its time from the giving.
struct Outcomes {
    std::optional<ns::HttpResponse> sent, made;
    qint64 sentMs = -1, madeMs = -1;
};

std::shared_ptr<Outcomes> sendBoth(const ns::HttpRequest& request);

// The status line and Content-Type of a plain answer, its head still open.
inline const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";

// A hostile answer: how the peer serves each connection, the code the exchange fails with (0:
// answered with the body "hello") and whether connection attempts are dropped.
struct Row {
    const char* what;
    HostilePeer::Serve serve;
    int code;
    bool filled = false;
};

// Gives each row's request to both entry points: each ends as the row says, no later than its
// timeout and a margin, and the process grows by a bounded amount, however much the peer sends.
void expectEachEnds(const std::vector<Row>& rows);

} // namespace support
