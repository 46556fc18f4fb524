#include "platform/iomodule/HttpNetwork.h"

#include "platform/io/LocalInterface.h"
#include "platform/iomodule/HttpExchange.h"
#include "platform/iomodule/SystemAuthorities.h"

#include <QCoreApplication>
#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <pthread.h>
#include <utility>

namespace iomodule {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

namespace {

// A connection opened ahead of its exchange connects within this time or is given up.
constexpr auto kOpenAheadLimit = std::chrono::seconds(60);

bool isAddress(const std::string& host) {
    error_code notAnAddress;
    asio::ip::make_address(host, notAnAddress);
    return !notAnAddress;
}

// How the network makes its cookie store; set before the first exchange, read under mutex().
std::function<io::CookieStore*()>& cookieStoreLoad() {
    static std::function<io::CookieStore*()> load;
    return load;
}

} // namespace

// The TLS context, made with the first https address: network thread only.
struct HttpNetwork::Secure {
    // The system's authorities are looked up from here on, each as a handshake needs it.
    Secure() : tls_(ssl::context::tls_client) {
        tls_.set_verify_mode(ssl::verify_peer);
        trustSystemAuthorities(tls_.native_handle());
    }

    ssl::context tls_;
};

// An exchange's claim on a connection: waiting for one, or for the opening it was given.
struct HttpNetwork::Claim {
    HttpServer server;
    bool fresh = false;
    Claimed claimed; // empty once handed its connection or given up
    std::shared_ptr<Opening> opening;
};

// A connection under way (its name looked up, connected, its TLS handshake), for the claim that
// takes it; one opened ahead waits unclaimed.
struct HttpNetwork::Opening {
    Opening(asio::io_context& io, const HttpServer& server, ssl::context* tls)
        : connection(std::make_shared<HttpConnection>(io, server, tls)), limit(io) {}
    std::shared_ptr<HttpConnection> connection;
    asio::steady_timer limit;
    std::shared_ptr<Claim> claim;
    bool ahead = false; // opened ahead of the exchange that claims it
    bool ended = false;
};

std::mutex& HttpNetwork::mutex() {
    static std::mutex value;
    return value;
}

HttpNetwork*& HttpNetwork::instance() {
    static HttpNetwork* value = nullptr;
    return value;
}

HttpNetwork* HttpNetwork::shared() {
    static bool made = false;
    HttpNetwork*& self = instance();
    // None made once the application goes: its teardown would never end it.
    if (!self && !made && QCoreApplication::instance() && !QCoreApplication::closingDown()) {
        made = true; // once only: after end(), none again
        self = new HttpNetwork;
        qAddPostRoutine(end);
        // A network made while the application's teardown has begun, after its post routines
        // ran (a worker's request, in the moment before Qt says it is closing), would outlive
        // the program's end and run into the TLS library's own exit cleanup. This ending is
        // registered after that library's start, so the process's exit runs it first; after
        // end() it finds nothing.
        static const struct AtExit {
            ~AtExit() { end(); }
        } atExit;
    }
    return self;
}

HttpNetwork::HttpNetwork() : work_(asio::make_work_guard(io_)) {
    thread_ = std::thread([this] {
        ::pthread_setname_np(::pthread_self(), "pollmint-net");
        io_.run();
        // The store lives and goes on this thread, the only one that uses it.
        cookies_.reset();
    });
}

HttpNetwork::~HttpNetwork() {
    // An opening or a waiting claim and the exchange that claims it hold each other: untied,
    // both go. The connections go before the io_context, which then destroys what its pending
    // operations hold: the exchanges and their completions.
    for (auto& [key, state] : servers_) {
        for (const auto& opening : state.openings)
            if (std::shared_ptr<Claim> claim = std::exchange(opening->claim, nullptr))
                claim->claimed = nullptr;
        for (const auto& claim : state.waiting)
            claim->claimed = nullptr;
    }
    servers_.clear();
}

void HttpNetwork::end() {
    HttpNetwork* self = nullptr;
    {
        std::lock_guard lock(mutex());
        self = std::exchange(instance(), nullptr);
    }
    if (!self)
        return;
    self->work_.reset();
    self->io_.stop();
    self->thread_.join();
    delete self;
}

bool HttpNetwork::start(const ns::HttpRequest& request, const ExchangeRules& rules, Done done) {
    std::lock_guard lock(mutex());
    HttpNetwork* network = shared();
    if (!network)
        return false;
    asio::post(network->io(), [network, request, rules, done = std::move(done)]() mutable {
        std::make_shared<HttpExchange>(*network, std::move(request), rules, std::move(done))
            ->begin();
    });
    return true;
}

void HttpNetwork::open(const QUrl& server, int connections) {
    const std::optional<HttpServer> address = HttpServer::of(server);
    if (!address || connections <= 0)
        return;
    std::lock_guard lock(mutex());
    HttpNetwork* network = shared();
    if (!network)
        return;
    asio::post(network->io(), [network, address = *address, connections] {
        for (int i = 0; i < connections; ++i)
            network->openAhead(address);
    });
}

void HttpNetwork::useCookieStore(std::function<io::CookieStore*()> load) {
    std::lock_guard lock(mutex());
    cookieStoreLoad() = std::move(load);
}

io::CookieStore* HttpNetwork::cookies(bool make) {
    if (!cookies_ && make) {
        std::function<io::CookieStore*()> load;
        {
            std::lock_guard lock(mutex());
            load = cookieStoreLoad();
        }
        // Outside the lock: loading the local plugin takes a while, and start() must not wait.
        if (load)
            cookies_.reset(load());
    }
    return cookies_.get();
}

std::shared_ptr<HttpNetwork::Claim> HttpNetwork::claim(const HttpServer& server, bool fresh,
                                                       Claimed claimed) {
    auto claim = std::make_shared<Claim>(Claim{server, fresh, std::move(claimed), nullptr});
    ServerState& state = stateOf(server);
    if (!fresh) {
        while (!state.idle.empty()) {
            std::shared_ptr<HttpConnection> connection = std::move(state.idle.back());
            state.idle.pop_back();
            if (connection->reusable()) {
                hand(claim, std::move(connection), 0, true);
                return claim;
            }
            connection->close();
            --state.connections;
        }
        for (const auto& opening : state.openings)
            if (!opening->claim) {
                opening->claim = claim;
                claim->opening = opening;
                return claim;
            }
    }
    if (state.connections < kMostPerServer)
        openFor(claim);
    else
        state.waiting.push_back(claim);
    return claim;
}

void HttpNetwork::giveUp(const std::shared_ptr<Claim>& claim) {
    claim->claimed = nullptr;
    if (std::shared_ptr<Opening> opening = std::exchange(claim->opening, nullptr)) {
        opening->claim = nullptr;
        opened(opening, ns::HttpClient::Cancelled);
        return;
    }
    std::erase(stateOf(claim->server).waiting, claim);
}

void HttpNetwork::giveBack(std::shared_ptr<HttpConnection> connection, bool reuse) {
    ServerState& state = stateOf(connection->server());
    if (!reuse || !connection->reusable()) {
        connection->close();
        --state.connections;
        serveWaiting(state);
        return;
    }
    for (auto waiting = state.waiting.begin(); waiting != state.waiting.end(); ++waiting)
        if (!(*waiting)->fresh) {
            std::shared_ptr<Claim> claim = std::move(*waiting);
            state.waiting.erase(waiting);
            hand(claim, std::move(connection), 0, true);
            return;
        }
    state.idle.push_back(std::move(connection));
    serveWaiting(state);
}

void HttpNetwork::serveWaiting(ServerState& state) {
    // A fresh claim waits for a new connection: an idle one makes room for it.
    while (!state.waiting.empty() && state.connections >= kMostPerServer && !state.idle.empty()) {
        std::exchange(state.idle.front(), nullptr)->close();
        state.idle.erase(state.idle.begin());
        --state.connections;
    }
    if (state.waiting.empty() || state.connections >= kMostPerServer)
        return;
    std::shared_ptr<Claim> claim = std::move(state.waiting.front());
    state.waiting.pop_front();
    openFor(claim);
}

void HttpNetwork::openFor(const std::shared_ptr<Claim>& claim) {
    claim->opening = open(claim->server);
    claim->opening->claim = claim;
}

void HttpNetwork::hand(const std::shared_ptr<Claim>& claim,
                       std::shared_ptr<HttpConnection> connection, int code, bool kept) {
    claim->opening = nullptr;
    // Later, never inside the call that hands it: the claimant may be in the middle of its own
    // work (an exchange that gives a connection back hands it to the next). A claimant that has
    // ended by then gives the connection back.
    asio::post(io_, [this, claimed = std::exchange(claim->claimed, nullptr),
                     connection = std::move(connection), code, kept]() mutable {
        if (claimed)
            return claimed(std::move(connection), code, kept);
        if (connection)
            giveBack(std::move(connection), true);
    });
}

void HttpNetwork::openAhead(const HttpServer& server) {
    if (stateOf(server).connections < kMostPerServer)
        open(server)->ahead = true;
}

std::shared_ptr<HttpNetwork::Opening> HttpNetwork::open(const HttpServer& server) {
    if (server.secure && !secure_)
        secure_ = std::make_unique<Secure>();
    auto opening = std::make_shared<Opening>(io_, server, server.secure ? &secure_->tls_ : nullptr);
    ServerState& state = stateOf(server);
    state.openings.push_back(opening);
    ++state.connections;
    opening->limit.expires_after(kOpenAheadLimit);
    opening->limit.async_wait([this, opening](error_code ec) {
        if (!ec)
            opened(opening, ns::HttpClient::TimedOut);
    });
    if (isAddress(server.host)) {
        connect(opening, {tcp::endpoint(asio::ip::make_address(server.host), server.port)});
        return opening;
    }
    if (!lookup_)
        lookup_.emplace(io_);
    lookup_->lookup(server.host, server.port,
                    [this, opening](int code, std::vector<tcp::endpoint> endpoints) {
                        if (opening->ended)
                            return;
                        if (code != 0)
                            return opened(opening, code);
                        connect(opening, std::move(endpoints));
                    });
    return opening;
}

void HttpNetwork::connect(const std::shared_ptr<Opening>& opening,
                          std::vector<tcp::endpoint> endpoints) {
    asio::async_connect(opening->connection->socket(), endpoints,
                        [this, opening](error_code ec, const tcp::endpoint&) {
                            if (opening->ended)
                                return;
                            if (ec)
                                return opened(opening, ns::HttpClient::CannotConnectToHost);
                            error_code ignored;
                            opening->connection->socket().set_option(tcp::no_delay(true), ignored);
                            if (!opening->connection->server().secure)
                                return opened(opening, 0);
                            handshake(opening);
                        });
}

void HttpNetwork::handshake(const std::shared_ptr<Opening>& opening) {
    const HttpServer& server = opening->connection->server();
    auto& stream = opening->connection->secure();
    if (!isAddress(server.host))
        SSL_set_tlsext_host_name(stream.native_handle(), server.host.c_str());
    stream.set_verify_callback(ssl::host_name_verification(server.host));
    stream.async_handshake(ssl::stream_base::client, [this, opening](error_code ec) {
        if (!opening->ended)
            opened(opening, ec ? ns::HttpClient::SecureConnectionFailed : 0);
    });
}

void HttpNetwork::opened(const std::shared_ptr<Opening>& opening, int code) {
    if (std::exchange(opening->ended, true))
        return;
    opening->limit.cancel();
    ServerState& state = stateOf(opening->connection->server());
    std::erase(state.openings, opening);
    if (code != 0) {
        opening->connection->close();
        --state.connections;
    }
    if (std::shared_ptr<Claim> claim = std::exchange(opening->claim, nullptr))
        hand(claim, code == 0 ? opening->connection : nullptr,
             code != 0 && opening->ahead ? kOpenAgain : code, false);
    else if (code == 0)
        giveBack(opening->connection, true);
    if (code != 0)
        serveWaiting(state);
}

} // namespace iomodule
