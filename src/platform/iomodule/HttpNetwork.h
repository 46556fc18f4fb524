#pragma once

#include "platform/foundation/HttpClient.h"
#include "platform/iomodule/HttpConnection.h"
#include "platform/iomodule/NameLookup.h"

#include <QUrl>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl.hpp>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace io {
class CookieStore;
}

namespace iomodule {

// What an exchange may follow and take, beyond its request's own timeout.
struct ExchangeRules {
    int maxRedirects = 10;
    qint64 maxBodyBytes = ns::HttpClient::kMaxAnswerBytes;
};

// The module's HTTP/1.1 client: one network thread ("pollmint-net") turns an asio io_context for
// every exchange of the process (HttpExchange) and owns their connections, the TLS context (made
// with the first https address) and the cookie store (Qt's jar, from the local plugin, made with
// the first cookie an answer sets and kept for the process on this thread).
//
// Connections are kept per scheme, host and port and reused while they stay open with nothing to
// read; never pipelined. A server has at most kMostPerServer connections, open or opening; an
// exchange that finds them all busy waits for one within its own timeout. https verifies the
// peer against the system's authorities, with the host's name sent and checked.
//
// Threads and lifetimes: start() and open() may be called on any thread. The exchange runs on the
// network thread, and its `done` is called there once, with the exchange's response; the caller's
// own completion travels inside `done` and must be moved out of it into the call it posts to its
// own thread (IoPlugin does so), so that nothing the caller captured is destroyed on the network
// thread. `done` itself is destroyed on the network thread right after its call, empty by then.
// The application's going ends every exchange at once: the network thread is joined and the
// exchanges under way are destroyed, with their `done` unrun, on the thread that ends the
// application (the main thread).
class HttpNetwork {
public:
    using Done = std::function<void(const ns::HttpResponse&)>;

    // Any thread. False, with `done` dropped, once the application has gone.
    static bool start(const ns::HttpRequest& request, const ExchangeRules& rules, Done done);
    // Any thread. Opens `connections` connections to `server`'s scheme, host and port ahead of
    // the exchanges that take them; nothing for an address that is not http or https.
    static void open(const QUrl& server, int connections);
    // Any thread, before the first exchange: how the network makes its cookie store
    // (io::IoProvider::useCookieStore).
    static void useCookieStore(std::function<io::CookieStore*()> load);

    // Connections to one server at most, open or opening (as browsers keep).
    static constexpr int kMostPerServer = 6;

    // ---- the network thread's side, for HttpExchange --------------------------------------

    // A connection, or the code of its failure; `kept` when it carried an exchange before.
    using Claimed = std::function<void(std::shared_ptr<HttpConnection>, int code, bool kept)>;
    struct Claim;
    struct Opening;
    // The code a claimant gets when a connection opened ahead of it failed: it claims again,
    // `fresh`, and opens its own.
    static constexpr int kOpenAgain = 1;

    boost::asio::io_context& io() { return io_; }
    // The process's cookies: null until the first cookie an answer sets, which makes the store
    // when `make` (null still when the local plugin cannot be loaded; a later call tries again).
    io::CookieStore* cookies(bool make);

    // A connection to `server` for `claimed`, which runs later, never inside the call: a kept
    // one (not when `fresh`), one opened ahead and unclaimed, or a new one while the server has
    // fewer than kMostPerServer; otherwise the first that one of them gives back or frees.
    std::shared_ptr<Claim> claim(const HttpServer& server, bool fresh, Claimed claimed);
    // The claim's exchange has ended before it got its connection.
    void giveUp(const std::shared_ptr<Claim>& claim);
    // An exchange is done with its connection: kept for the next exchange when `reuse` and it is
    // still reusable, else closed; the server's waiting claims move on either way.
    void giveBack(std::shared_ptr<HttpConnection> connection, bool reuse);

private:
    struct Secure;
    struct ServerState {
        int connections = 0; // open or opening, idle or carrying an exchange
        std::vector<std::shared_ptr<HttpConnection>> idle;
        std::vector<std::shared_ptr<Opening>> openings;
        std::deque<std::shared_ptr<Claim>> waiting;
    };

    HttpNetwork();
    ~HttpNetwork();

    static std::mutex& mutex();
    static HttpNetwork*& instance();
    // Under mutex(): the network, made on first use; null once the application has gone.
    static HttpNetwork* shared();
    static void end();

    ServerState& stateOf(const HttpServer& server) { return servers_[server.key()]; }
    void openAhead(const HttpServer& server);
    std::shared_ptr<Opening> open(const HttpServer& server);
    // A new connection for `claim`, which takes it once open.
    void openFor(const std::shared_ptr<Claim>& claim);
    void connect(const std::shared_ptr<Opening>& opening,
                 std::vector<boost::asio::ip::tcp::endpoint> endpoints);
    void handshake(const std::shared_ptr<Opening>& opening);
    void opened(const std::shared_ptr<Opening>& opening, int code);
    void hand(const std::shared_ptr<Claim>& claim, std::shared_ptr<HttpConnection> connection,
              int code, bool kept);
    void serveWaiting(ServerState& state);

    boost::asio::io_context io_;
    // Made with the first https address: a network that speaks plain HTTP never makes one.
    std::unique_ptr<Secure> secure_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::map<std::string, ServerState> servers_;
    // Made with the first name to look up; goes before the io_context its lookups post to.
    std::optional<NameLookup> lookup_;
    // Made and destroyed on the network thread, which alone uses it.
    std::unique_ptr<io::CookieStore> cookies_;
    std::thread thread_;
};

} // namespace iomodule
