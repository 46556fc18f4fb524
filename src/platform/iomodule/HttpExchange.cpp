#include "platform/iomodule/HttpExchange.h"

#include "platform/iomodule/NameLookup.h"

#include <QCoreApplication>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace iomodule {

namespace {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

// The status line and headers of an answer (its trailers too) at most; the read buffer holds a
// little more, so a line that never ends (a chunk's size, a trailer) fails when it fills.
constexpr std::size_t kMostHeadBytes = 64 * 1024;
constexpr std::size_t kReadBufferBytes = kMostHeadBytes + 1024;
// 100 Continue answers skipped before the final answer at most; any other interim answer is no
// answer.
constexpr int kMostContinues = 4;
// A kept connection closed with no byte back within this time of the request's write was closed
// before the server could take the request: the request is written again on a new connection.
constexpr auto kWriteAgainWindow = std::chrono::milliseconds(1000);
// A connection opened ahead of its exchange connects within this time or is given up.
constexpr auto kOpenAheadLimit = std::chrono::seconds(60);
// Idle connections kept for one scheme, host and port at most.
constexpr std::size_t kMostKept = 8;

struct Server {
    bool secure = false;
    std::string host; // without brackets for an IPv6 address
    unsigned short port = 0;
    std::string key() const {
        return (secure ? "https://" : "http://") + host + ':' + std::to_string(port);
    }
};

std::optional<Server> serverOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    const bool secure = scheme == QLatin1String("https");
    return Server{secure, url.host(QUrl::FullyEncoded).toStdString(),
                  static_cast<unsigned short>(url.port(secure ? 443 : 80))};
}

ns::HttpResponse failure(int code) {
    ns::HttpResponse response;
    response.error = ns::HttpError{QString(), code, QString()};
    return response;
}

// The connection closed or reset under the exchange.
bool isLost(const error_code& ec) {
    return ec == asio::error::eof || ec == http::error::end_of_stream ||
           ec == http::error::partial_message || ec == asio::error::connection_reset ||
           ec == asio::error::broken_pipe || ec == asio::error::connection_aborted ||
           ec == asio::error::not_connected || ec == ssl::error::stream_truncated;
}

// The code of an exchange that failed while writing its request or reading its answer.
int codeFor(const error_code& ec) {
    if (isLost(ec))
        return ns::HttpClient::NetworkConnectionLost;
    if (ec.category() == http::make_error_code(http::error::header_limit).category())
        return ns::HttpClient::BadServerResponse;
    if (ec.category() == asio::error::get_ssl_category())
        return ns::HttpClient::SecureConnectionFailed;
    return ns::HttpClient::Unknown;
}

// One connection to a server, plain or secure: the TLS stream's lower layer is the socket.
class Connection {
public:
    Connection(asio::io_context& io, ssl::context& tls, Server server)
        : stream_(io, tls), server_(std::move(server)) {}

    const Server& server() const { return server_; }
    tcp::socket& socket() { return stream_.next_layer(); }
    ssl::stream<tcp::socket>& secure() { return stream_; }

    // Runs `operation` with the stream the exchange reads and writes.
    template <class Operation> void with(Operation&& operation) {
        if (server_.secure)
            operation(stream_);
        else
            operation(stream_.next_layer());
    }

    void close() {
        error_code ignored;
        socket().close(ignored);
    }

    // An idle connection that its server has closed or reset is of no more use.
    bool stillOpen() {
        if (!socket().is_open())
            return false;
        pollfd state{socket().native_handle(), POLLRDHUP, 0};
        return ::poll(&state, 1, 0) == 0;
    }

private:
    ssl::stream<tcp::socket> stream_;
    Server server_;
};

// The code a claimant gets when a connection opened ahead of it failed: it opens its own.
constexpr int kOpenAgain = 1;

using Claim = std::function<void(std::shared_ptr<Connection> connection, int code, bool kept)>;

// A connection under way (its name looked up, connected, its TLS handshake), for the exchange
// that claims it; one opened ahead waits unclaimed.
struct Opening {
    Opening(asio::io_context& io, ssl::context& tls, const Server& server)
        : connection(std::make_shared<Connection>(io, tls, server)), limit(io) {}
    std::shared_ptr<Connection> connection;
    asio::steady_timer limit;
    Claim claim;
    bool ahead = false; // opened ahead of the exchange that claims it
    bool ended = false;
};

class Exchange;

// The process's network thread and what lives on it.
class Network {
public:
    static std::mutex& mutex() {
        static std::mutex value;
        return value;
    }

    // Under mutex(): the network, made on first use; null once the application has gone.
    static Network* shared() {
        static bool made = false;
        Network*& self = instance();
        // None made once the application goes: its teardown would never end it.
        if (!self && !made && QCoreApplication::instance() && !QCoreApplication::closingDown()) {
            made = true; // once only: after end(), none again
            self = new Network;
            qAddPostRoutine(end);
            // A network made while the application's teardown has begun, after its post
            // routines ran (a worker's request, in the moment before Qt says it is closing),
            // would outlive the program's end and run into the TLS library's own exit
            // cleanup. This ending is registered after that library's start, so the process's
            // exit runs it first; after end() it finds nothing.
            static const struct AtExit {
                ~AtExit() { end(); }
            } atExit;
        }
        return self;
    }

    asio::io_context& io() { return io_; }
    QNetworkCookieJar& jar() { return *jar_; }

    // Network thread. A connection to `server` for `claim`: a kept one (`fresh` false), one
    // opened ahead and unclaimed, or a new one. `claim` runs later; the opening returned (none
    // for a kept connection) is given up with abandon().
    std::shared_ptr<Opening> acquire(const Server& server, bool fresh, Claim claim) {
        if (!fresh) {
            auto& kept = kept_[server.key()];
            while (!kept.empty()) {
                std::shared_ptr<Connection> connection = std::move(kept.back());
                kept.pop_back();
                if (connection->stillOpen()) {
                    asio::post(io_, [claim = std::move(claim), connection] {
                        claim(connection, 0, true);
                    });
                    return nullptr;
                }
                connection->close();
            }
            for (const auto& opening : openings_)
                if (!opening->claim && opening->connection->server().key() == server.key()) {
                    opening->claim = std::move(claim);
                    return opening;
                }
        }
        auto opening = open(server);
        opening->claim = std::move(claim);
        return opening;
    }

    // Network thread. The opening's exchange has ended: the connection goes with it.
    void abandon(const std::shared_ptr<Opening>& opening) {
        opening->claim = nullptr;
        opened(opening, ns::HttpClient::Cancelled);
    }

    // Network thread. Keeps a connection whose last answer left it open for the next exchange.
    void keep(std::shared_ptr<Connection> connection) {
        auto& kept = kept_[connection->server().key()];
        if (kept.size() >= kMostKept) {
            connection->close();
            return;
        }
        kept.push_back(std::move(connection));
    }

    // Network thread. Opens a connection ahead, unclaimed.
    void openAhead(const Server& server) { open(server)->ahead = true; }

    ssl::context& tls() { return tls_; }

private:
    Network() : tls_(ssl::context::tls_client), work_(asio::make_work_guard(io_)) {
        tls_.set_verify_mode(ssl::verify_peer);
        thread_ = std::thread([this] {
            ::pthread_setname_np(::pthread_self(), "pollmint-net");
            // The jar lives and goes on this thread, the only one that uses it.
            QNetworkCookieJar jar;
            jar_ = &jar;
            io_.run();
            jar_ = nullptr;
        });
    }

    ~Network() {
        // The idle connections and those under way go before the io_context, which then
        // destroys what its pending operations hold: the exchanges and their completions.
        kept_.clear();
        // An opening under way and the exchange that claims it hold each other: untied, both go.
        for (const auto& opening : openings_)
            opening->claim = nullptr;
        openings_.clear();
    }

    static Network*& instance() {
        static Network* value = nullptr;
        return value;
    }

    // At the start of the application's teardown: every exchange ends at once, unanswered.
    static void end() {
        Network* self = nullptr;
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

    std::shared_ptr<Opening> open(const Server& server) {
        auto opening = std::make_shared<Opening>(io_, tls_, server);
        openings_.push_back(opening);
        opening->limit.expires_after(kOpenAheadLimit);
        opening->limit.async_wait([this, opening](error_code ec) {
            if (!ec)
                opened(opening, ns::HttpClient::TimedOut);
        });
        error_code notAnAddress;
        const auto address = asio::ip::make_address(server.host, notAnAddress);
        if (!notAnAddress) {
            connect(opening, {tcp::endpoint(address, server.port)});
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

    void connect(const std::shared_ptr<Opening>& opening, std::vector<tcp::endpoint> endpoints) {
        asio::async_connect(
            opening->connection->socket(), endpoints,
            [this, opening](error_code ec, const tcp::endpoint&) {
                if (opening->ended)
                    return;
                if (ec)
                    return opened(opening, ns::HttpClient::CannotConnectToHost);
                error_code ignored;
                opening->connection->socket().set_option(tcp::no_delay(true), ignored);
                const Server& server = opening->connection->server();
                if (!server.secure)
                    return opened(opening, 0);
                // The system's certificates are read with the first secure connection: a
                // start that speaks plain HTTP never waits for them.
                if (!std::exchange(verifyPathsLoaded_, true))
                    tls_.set_default_verify_paths();
                auto& stream = opening->connection->secure();
                error_code notAnAddress;
                asio::ip::make_address(server.host, notAnAddress);
                if (notAnAddress)
                    SSL_set_tlsext_host_name(stream.native_handle(), server.host.c_str());
                stream.set_verify_callback(ssl::host_name_verification(server.host));
                stream.async_handshake(ssl::stream_base::client, [this, opening](error_code ec) {
                    if (!opening->ended)
                        opened(opening, ec ? ns::HttpClient::SecureConnectionFailed : 0);
                });
            });
    }

    // The opening's end (`code` 0: connected): to its claimant, else kept for the next exchange.
    void opened(const std::shared_ptr<Opening>& opening, int code) {
        if (std::exchange(opening->ended, true))
            return;
        opening->limit.cancel();
        std::erase(openings_, opening);
        if (code != 0)
            opening->connection->close();
        if (Claim claim = std::move(opening->claim))
            claim(code == 0 ? opening->connection : nullptr,
                  code != 0 && opening->ahead ? kOpenAgain : code, false);
        else if (code == 0)
            keep(opening->connection);
    }

    asio::io_context io_;
    ssl::context tls_;
    bool verifyPathsLoaded_ = false; // network thread
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::map<std::string, std::vector<std::shared_ptr<Connection>>> kept_;
    std::vector<std::shared_ptr<Opening>> openings_;
    // Made with the first name to look up; goes before the io_context its lookups post to.
    std::optional<NameLookup> lookup_;
    QNetworkCookieJar* jar_ = nullptr;
    std::thread thread_;
};

// One exchange, from its connection to its final answer through redirects; on the network thread.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    Exchange(Network& network, ns::HttpRequest request, ExchangeRules rules, HttpNetwork::Done done)
        : network_(network), request_(std::move(request)), rules_(rules), done_(std::move(done)),
          timer_(network.io()), buffer_(kReadBufferBytes) {}

    void begin() {
        const std::optional<Server> server = serverOf(request_.url);
        if (!server)
            return fail(ns::HttpClient::BadURL);
        server_ = *server;
        arm();
        take(false);
    }

private:
    // The whole exchange's deadline; for an upload, the end of a silence, re-armed on each
    // progress. The timer closes the socket: the operations under way end at once.
    void arm() {
        if (request_.timeoutMs <= 0)
            return;
        const unsigned turn = ++timerTurn_;
        timer_.expires_after(std::chrono::milliseconds(request_.timeoutMs));
        timer_.async_wait([self = shared_from_this(), turn](error_code ec) {
            if (!ec && turn == self->timerTurn_)
                self->fail(ns::HttpClient::TimedOut);
        });
    }

    void take(bool fresh) {
        opening_ = network_.acquire(
            server_, fresh,
            [self = shared_from_this()](std::shared_ptr<Connection> c, int code, bool kept) {
                self->taken(std::move(c), code, kept);
            });
    }

    void taken(std::shared_ptr<Connection> connection, int code, bool kept) {
        opening_.reset();
        if (finished_) {
            if (connection)
                connection->close();
            return;
        }
        if (code == kOpenAgain)
            return take(true);
        if (code != 0)
            return fail(code);
        connection_ = std::move(connection);
        kept_ = kept;
        write();
    }

    void write() {
        message_.emplace();
        http::request<http::string_body>& message = *message_;
        message.version(11);
        const std::string method = request_.method.toStdString();
        if (const http::verb verb = http::string_to_verb(method); verb != http::verb::unknown)
            message.method(verb);
        else
            message.method_string(method);
        QByteArray target = request_.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                   QUrl::RemoveFragment);
        message.target(target.isEmpty() ? std::string("/") : target.toStdString());
        QString host = request_.url.host(QUrl::FullyEncoded);
        if (host.contains(u':'))
            host = u'[' + host + u']';
        if (request_.url.port() != -1 && request_.url.port() != (server_.secure ? 443 : 80))
            host += u':' + QString::number(request_.url.port());
        message.set(http::field::host, host.toStdString());
        bool cookieGiven = false;
        for (const auto& [name, value] : request_.headers) {
            const http::field field = http::string_to_field(name.toStdString());
            if (field == http::field::host || field == http::field::content_length ||
                field == http::field::transfer_encoding || field == http::field::connection)
                continue;
            cookieGiven = cookieGiven || field == http::field::cookie;
            message.insert(name.toStdString(), value.toStdString());
        }
        if (!cookieGiven) {
            QByteArray cookies;
            for (const QNetworkCookie& cookie : network_.jar().cookiesForUrl(request_.url))
                cookies += (cookies.isEmpty() ? "" : "; ") +
                           cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
            if (!cookies.isEmpty())
                message.set(http::field::cookie, cookies.toStdString());
        }
        message.body() = request_.body.toStdString();
        message.prepare_payload();
        serializer_.emplace(message);
        writeSome();
    }

    void writeSome() {
        connection_->with([this](auto& stream) {
            http::async_write_some(
                stream, *serializer_,
                [self = shared_from_this()](error_code ec, std::size_t) { self->wrote(ec); });
        });
    }

    void wrote(error_code ec) {
        if (finished_)
            return;
        if (ec)
            return broken(ec, true);
        if (request_.timeoutOnSilenceOnly)
            arm();
        if (!serializer_->is_done())
            return writeSome();
        writtenAt_ = Clock::now();
        buffer_.clear();
        continues_ = 0;
        newParser();
        readSome();
    }

    void newParser() {
        parser_.emplace();
        parser_->header_limit(kMostHeadBytes);
        parser_->body_limit(static_cast<std::uint64_t>(rules_.maxBodyBytes));
        if (request_.method == "HEAD")
            parser_->skip(true);
    }

    void readSome() {
        connection_->with([this](auto& stream) {
            http::async_read_some(
                stream, buffer_, *parser_,
                [self = shared_from_this()](error_code ec, std::size_t) { self->read(ec); });
        });
    }

    void read(error_code ec) {
        if (finished_)
            return;
        if (ec)
            return broken(ec, false);
        if (request_.timeoutOnSilenceOnly)
            arm();
        if (!parser_->is_done())
            return readSome();
        if (parser_->get().result_int() / 100 == 1) {
            if (parser_->get().result_int() != 100 || ++continues_ > kMostContinues)
                return fail(ns::HttpClient::BadServerResponse);
            newParser();
            return readSome();
        }
        answered();
    }

    // The connection failed under the request's write or its answer's read.
    void broken(error_code ec, bool writing) {
        const bool noByteBack =
            writing || (continues_ == 0 && !parser_->got_some() && buffer_.size() == 0);
        if (kept_ && !writtenAgain_ && noByteBack && isLost(ec) &&
            (writing || Clock::now() - writtenAt_ <= kWriteAgainWindow)) {
            writtenAgain_ = true;
            std::exchange(connection_, nullptr)->close();
            return take(true);
        }
        fail(codeFor(ec));
    }

    void answered() {
        const http::response<http::string_body>& answer = parser_->get();
        for (const auto& field : answer)
            if (field.name() == http::field::set_cookie)
                network_.jar().setCookiesFromUrl(
                    QNetworkCookie::parseCookies(
                        QByteArray(field.value().data(), qsizetype(field.value().size()))),
                    request_.url);
        std::shared_ptr<Connection> connection = std::exchange(connection_, nullptr);
        if (answer.keep_alive() && buffer_.size() == 0)
            network_.keep(std::move(connection));
        else
            connection->close();

        const unsigned status = answer.result_int();
        const auto location = answer.find(http::field::location);
        if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
            location != answer.end())
            return redirect(
                status, QByteArray(location->value().data(), qsizetype(location->value().size())));

        ns::HttpResponse response;
        response.status = int(status);
        for (const auto& field : answer)
            response.headers.append(
                {QByteArray(field.name_string().data(), qsizetype(field.name_string().size())),
                 QByteArray(field.value().data(), qsizetype(field.value().size()))});
        response.body = QByteArray(answer.body().data(), qsizetype(answer.body().size()));
        response.takeContentType(response.header("Content-Type"));
        finish(response);
    }

    // Follows a redirect: never from https to http, nowhere but an http or https address with a
    // host; 307 and 308 keep the method and body, a 303 (and a 301 or 302 of a POST) goes as
    // GET without a body.
    void redirect(unsigned status, const QByteArray& location) {
        const QUrl target = request_.url.resolved(QUrl::fromEncoded(location));
        const std::optional<Server> server = serverOf(target);
        if (++redirects_ > rules_.maxRedirects || !server || (server_.secure && !server->secure))
            return fail(ns::HttpClient::Unknown);
        if ((status == 303 && request_.method != "HEAD") ||
            ((status == 301 || status == 302) && request_.method == "POST")) {
            request_.method = "GET";
            request_.body.clear();
            request_.headers.removeIf([](const auto& header) {
                return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
            });
        }
        request_.url = target;
        server_ = *server;
        kept_ = false;
        writtenAgain_ = false;
        take(false);
    }

    void fail(int code) { finish(failure(code)); }

    void finish(const ns::HttpResponse& response) {
        if (std::exchange(finished_, true))
            return;
        ++timerTurn_;
        timer_.cancel();
        if (connection_)
            std::exchange(connection_, nullptr)->close();
        if (opening_)
            network_.abandon(std::exchange(opening_, nullptr));
        std::exchange(done_, nullptr)(response);
    }

    Network& network_;
    ns::HttpRequest request_;
    ExchangeRules rules_;
    HttpNetwork::Done done_;
    Server server_;
    asio::steady_timer timer_;
    unsigned timerTurn_ = 0;
    std::shared_ptr<Opening> opening_;
    std::shared_ptr<Connection> connection_;
    bool kept_ = false; // the connection carried an exchange before this one
    bool writtenAgain_ = false;
    bool finished_ = false;
    int redirects_ = 0;
    int continues_ = 0;
    Clock::time_point writtenAt_;
    std::optional<http::request<http::string_body>> message_;
    std::optional<http::request_serializer<http::string_body>> serializer_;
    beast::flat_buffer buffer_;
    std::optional<http::response_parser<http::string_body>> parser_;
};

} // namespace

bool HttpNetwork::start(const ns::HttpRequest& request, const ExchangeRules& rules, Done done) {
    std::lock_guard lock(Network::mutex());
    Network* network = Network::shared();
    if (!network)
        return false;
    asio::post(network->io(), [network, request, rules, done = std::move(done)]() mutable {
        std::make_shared<Exchange>(*network, std::move(request), rules, std::move(done))->begin();
    });
    return true;
}

void HttpNetwork::open(const QUrl& server, int connections) {
    const std::optional<Server> address = serverOf(server);
    if (!address || connections <= 0)
        return;
    std::lock_guard lock(Network::mutex());
    Network* network = Network::shared();
    if (!network)
        return;
    asio::post(network->io(), [network, address = *address, connections] {
        for (int i = 0; i < connections; ++i)
            network->openAhead(address);
    });
}

} // namespace iomodule
