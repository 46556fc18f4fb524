#pragma once

#include "platform/io/SealInterface.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sealmodule {

// HTTP/1.1 with http servers over the system's sockets, one thread per exchange, with the
// connections an answer leaves open kept for the next exchange with the same host. The
// application's going ends the exchanges under way, their completions dropped, and waits for
// their threads (a routine of the application's teardown).
class PlainExchange {
public:
    static PlainExchange& shared();

    // See io::SealProvider::sendPlain and openPlainConnections.
    void send(const ns::HttpRequest& request, io::SealProvider::Completion done);
    void open(const QUrl& server, int connections);

    struct Endpoint {
        std::string host;
        int port = 80;
        auto operator<=>(const Endpoint&) const = default;
    };
    enum class Wait { Ready, TimedOut, Ended };

    // Waits until `socket` is ready for `events`, `timeoutMs` at most, or the exchanges end.
    Wait wait(int socket, short events, int timeoutMs) const;

private:
    PlainExchange();
    ~PlainExchange();
    static void end();

    void spawn(std::function<void()> work);
    struct Order;
    class Turn;
    // The exchange of the `number`-th request given to send().
    ns::HttpResponse exchange(const ns::HttpRequest& request, quint64 number);
    // A connected socket, or -1 with `code` set to one of ns::HttpClient's codes.
    int connectTo(const Endpoint& endpoint, int timeoutMs, int& code) const;
    // A connection opened for `endpoint` and still open, after waiting for those being opened;
    // -1 when there is none.
    int takeOpen(const Endpoint& endpoint);
    void keepOpen(const Endpoint& endpoint, int socket);

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    std::mutex mutex_;
    std::condition_variable opened_;
    std::map<Endpoint, std::deque<int>> open_;
    std::map<Endpoint, int> opening_;
    std::vector<Worker> workers_;
    // The requests are written, and their completions posted, in the order send() was given
    // them: for each, the number of the next, and those past it that passed before their turn.
    struct Order {
        quint64 next = 0;
        std::set<quint64> passed;
        std::condition_variable turnPassed;
    };
    quint64 given_ = 0;
    Order writes_;
    Order deliveries_;
    bool ending_ = false;
    int wake_[2] = {-1, -1}; // written once at the end: every wait returns
};

} // namespace sealmodule
