/*
 * Runs one HTTP/1.1 exchange on the network thread as a chain of asynchronous steps: begin checks
 * the request, take claims a connection from HttpNetwork, write serializes the request in pieces,
 * read parses the answer and skips interim ones, and answered either redirects (back to take) or
 * decodes the body and finishes. Every completion holds the exchange through shared_from_this and
 * returns at once when finished_ is set. finish runs once: it stops the timer, gives back the
 * connection or the claim, and calls done. A reused connection lost before any byte came back gets
 * the request written once more on a new one.
 */
#include "platform/iomodule/HttpExchange.h"

#include "platform/io/LocalInterface.h"
#include "platform/iomodule/Gunzip.h"

#include <algorithm>
#include <string>
#include <utility>

namespace iomodule {

namespace {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
namespace http = boost::beast::http;
using boost::system::error_code;

// The status line and headers of an answer (its trailers too) at most; the read buffer holds a
// little more, so a line that never ends (a chunk's size, a trailer) fails when it fills.
constexpr std::size_t kMostHeadBytes = 64 * 1024;
constexpr std::size_t kReadBufferBytes = kMostHeadBytes + 1024;
// Interim answers skipped before the final answer at most.
constexpr int kMostInterim = 4;
// A kept connection closed with no byte back within this time of the request's write was closed
// before the server could take the request: the request is written again on a new connection.
constexpr auto kWriteAgainWindow = std::chrono::milliseconds(1000);

// reachedServer tells the caller whether the whole request was written at least once.
ns::HttpResponse failure(int code, bool reachedServer) {
    ns::HttpResponse response;
    response.error = ns::HttpError{QString(), code, QString(), reachedServer};
    return response;
}

// The connection closed or reset under the exchange.
bool isLost(const error_code& ec) {
    // end_of_stream and partial_message are Beast's reports of a close before or during the
    // answer; stream_truncated is a TLS close without close_notify.
    return ec == asio::error::eof || ec == http::error::end_of_stream ||
           ec == http::error::partial_message || ec == asio::error::connection_reset ||
           ec == asio::error::broken_pipe || ec == asio::error::connection_aborted ||
           ec == asio::error::not_connected || ec == ssl::error::stream_truncated;
}

// The code of an exchange that failed while writing its request or reading its answer.
int codeFor(const error_code& ec) {
    if (isLost(ec))
        return ns::HttpClient::NetworkConnectionLost;
    // header_limit only names Beast's http category, so any parse error in it (a bad status line,
    // or a body over body_limit) counts as a bad answer.
    if (ec.category() == http::make_error_code(http::error::header_limit).category())
        return ns::HttpClient::BadServerResponse;
    if (ec.category() == asio::error::get_ssl_category())
        return ns::HttpClient::SecureConnectionFailed;
    return ns::HttpClient::Unknown;
}

// A header name or value that would end its line, or the head, where it stands.
bool breaksItsLine(const QByteArray& text) {
    // A CR or LF would start a new header line, and a NUL would cut it short.
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

// Compared case-insensitively, as header names are: "cookie" matches "Cookie".
bool namedIn(const QByteArray& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* other) {
        return name.compare(other, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// origin_ comes from the caller's URL before any redirect; an invalid URL gives a default server,
// but begin fails that URL before origin_ is compared.
HttpExchange::HttpExchange(HttpNetwork& network, ns::HttpRequest request, ExchangeRules rules,
                           HttpNetwork::Done done)
    : network_(network), request_(std::move(request)),
      origin_(HttpServer::of(request_.url).value_or(HttpServer{})), rules_(rules),
      done_(std::move(done)), timer_(network.io()), buffer_(kReadBufferBytes) {}

void HttpExchange::begin() {
    const std::optional<HttpServer> server = HttpServer::of(request_.url);
    if (!server)
        return fail(ns::HttpClient::BadURL);
    // A bad header fails the exchange as Unknown before any connection is claimed.
    for (const auto& [name, value] : request_.headers)
        if (name.isEmpty() || breaksItsLine(name) || breaksItsLine(value))
            return fail(ns::HttpClient::Unknown);
    server_ = *server;
    // Armed before take, so the deadline also covers waiting for and opening the connection.
    arm();
    take(false);
}

// The whole exchange's deadline; for an upload, the end of a silence while its body is written.
// The timer closes the socket: the operations under way end at once.
void HttpExchange::arm() {
    // A timeout of zero or less means no deadline.
    if (request_.timeoutMs <= 0)
        return;
    // Each arming takes a new turn, and finish bumps it too; a completion that was already queued
    // sees an old turn and does nothing.
    const unsigned turn = ++timerTurn_;
    timer_.expires_after(std::chrono::milliseconds(request_.timeoutMs));
    timer_.async_wait([self = shared_from_this(), turn](error_code ec) {
        // fail reaches finish, whose giveBack without reuse closes the socket and ends the pending
        // read or write.
        if (!ec && turn == self->timerTurn_)
            self->fail(ns::HttpClient::TimedOut);
    });
}

void HttpExchange::take(bool fresh) {
    // The claim is kept so that finish can give it up if the exchange ends while waiting.
    claim_ = network_.claim(
        server_, fresh,
        [self = shared_from_this()](std::shared_ptr<HttpConnection> c, int code, bool kept) {
            self->taken(std::move(c), code, kept);
        });
}

void HttpExchange::taken(std::shared_ptr<HttpConnection> connection, int code, bool kept) {
    claim_.reset();
    // The exchange ended while the connection was being handed; the connection goes back for
    // another exchange.
    if (finished_) {
        if (connection)
            network_.giveBack(std::move(connection), true);
        return;
    }
    // A connection opened ahead failed for this claim; a new opening is asked for instead of
    // failing.
    if (code == HttpNetwork::kOpenAgain)
        return take(true);
    if (code != 0)
        return fail(code);
    connection_ = std::move(connection);
    // kept is true only for a connection taken from the idle list, and it allows the write-again
    // in broken.
    kept_ = kept;
    write();
}

void HttpExchange::write() {
    // Built anew each time, so a redirect or a write-again uses the current request_.
    message_.emplace();
    http::request<http::string_body>& message = *message_;
    message.version(11);
    const std::string method = request_.method.toStdString();
    // A known method takes Beast's verb; any other token is written as given.
    if (const http::verb verb = http::string_to_verb(method); verb != http::verb::unknown)
        message.method(verb);
    else
        message.method_string(method);
    // Path and query only, as encoded in the URL; an address with no path writes target "/".
    QByteArray target =
        request_.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    message.target(target.isEmpty() ? std::string("/") : target.toStdString());
    QString host = request_.url.host(QUrl::FullyEncoded);
    // An IPv6 host is bracketed in the Host header: ::1 becomes [::1].
    if (host.contains(u':'))
        host = u'[' + host + u']';
    // The port is written only when it is explicit and not the scheme's default: http on 8080
    // gives host:8080, https on 443 gives the host alone.
    if (request_.url.port() != -1 && request_.url.port() != (server_.secure ? 443 : 80))
        host += u':' + QString::number(request_.url.port());
    message.set(http::field::host, host.toStdString());
    message.set(http::field::accept_encoding, "gzip");
    // The caller's credentials are for the origin it gave: a redirect elsewhere goes without.
    const bool atOrigin = server_ == origin_;
    bool cookieGiven = false;
    for (const auto& [name, value] : request_.headers) {
        // These are set here, by prepare_payload or by the serializer; a caller's copy would
        // duplicate or contradict them.
        if (namedIn(name, {"Host", "Content-Length", "Transfer-Encoding", "Connection",
                           "Accept-Encoding"}))
            continue;
        // Authorization and Cookie are always credentials; credentialHeaders adds the caller's own
        // names.
        const bool credential =
            namedIn(name, {"Authorization", "Cookie"}) ||
            std::any_of(request_.credentialHeaders.begin(), request_.credentialHeaders.end(),
                        [&](const QByteArray& other) {
                            return name.compare(other, Qt::CaseInsensitive) == 0;
                        });
        if (credential && !atOrigin)
            continue;
        cookieGiven = cookieGiven || namedIn(name, {"Cookie"});
        message.insert(name.toStdString(), value.toStdString());
    }
    // No store before the first cookie an answer set: no cookie to carry either.
    if (io::CookieStore* cookies = cookieGiven ? nullptr : network_.cookies(false)) {
        const QByteArray header = cookies->cookieHeaderFor(request_.url);
        if (!header.isEmpty())
            message.set(http::field::cookie, header.toStdString());
    }
    message.body() = request_.body.toStdString();
    message.prepare_payload();
    serializer_.emplace(message);
    writeSome();
}

void HttpExchange::writeSome() {
    connection_->with([this](auto& stream) {
        http::async_write_some(
            stream, *serializer_,
            [self = shared_from_this()](error_code ec, std::size_t) { self->wrote(ec); });
    });
}

void HttpExchange::wrote(error_code ec) {
    if (finished_)
        return;
    if (ec)
        return broken(ec, true);
    // With timeoutOnSilenceOnly, each piece written restarts the deadline, so a slow upload that
    // keeps moving is not cut off.
    if (request_.timeoutOnSilenceOnly)
        arm(); // a silence ends: the next one starts, or, the body written, the answer's time
    if (!serializer_->is_done())
        return writeSome();
    written_ = true;
    writtenAt_ = Clock::now();
    // Emptied so that broken can tell whether any byte of the answer arrived.
    buffer_.clear();
    interim_ = 0;
    newParser();
    readSome();
}

void HttpExchange::newParser() {
    // Each answer, interim ones included, gets its own parser with the same limits.
    parser_.emplace();
    parser_->header_limit(kMostHeadBytes);
    parser_->body_limit(static_cast<std::uint64_t>(rules_.maxBodyBytes));
    // An answer to HEAD has no body, even when its headers announce one.
    if (request_.method == "HEAD")
        parser_->skip(true);
}

void HttpExchange::readSome() {
    connection_->with([this](auto& stream) {
        http::async_read_some(
            stream, buffer_, *parser_,
            [self = shared_from_this()](error_code ec, std::size_t) { self->read(ec); });
    });
}

void HttpExchange::read(error_code ec) {
    if (finished_)
        return;
    if (ec)
        return broken(ec, false);
    if (!parser_->is_done())
        return readSome();
    // A 1xx answer is interim and is skipped, but 101 would switch protocols and fails; with
    // kMostInterim 4, a fifth interim answer fails.
    if (const unsigned status = parser_->get().result_int(); status / 100 == 1) {
        if (status == 101 || ++interim_ > kMostInterim)
            return fail(ns::HttpClient::BadServerResponse);
        newParser();
        return readSome();
    }
    answered();
}

// The connection failed under the request's write or its answer's read.
void HttpExchange::broken(error_code ec, bool writing) {
    // While writing, nothing can have come back; while reading, no byte came back when there was
    // no interim answer, nothing was parsed and the buffer is empty.
    const bool noByteBack =
        writing || (interim_ == 0 && !parser_->got_some() && buffer_.size() == 0);
    // Only for a reused connection, at most once per target, only when it was lost and not failed
    // otherwise, and only within the window after the write. These are the signs of a server that
    // closed an idle connection.
    if (kept_ && !writtenAgain_ && noByteBack && isLost(ec) &&
        (writing || Clock::now() - writtenAt_ <= kWriteAgainWindow)) {
        writtenAgain_ = true;
        // take(true) skips the idle list, whose connections may be just as stale.
        network_.giveBack(std::exchange(connection_, nullptr), false);
        return take(true);
    }
    fail(codeFor(ec));
}

void HttpExchange::answered() {
    const http::response<http::string_body>& answer = parser_->get();
    // The cookies are kept before any redirect, so those of a redirecting answer count too.
    QList<QByteArray> setCookies;
    for (const auto& field : answer)
        if (field.name() == http::field::set_cookie)
            setCookies.append(QByteArray(field.value().data(), qsizetype(field.value().size())));
    if (!setCookies.isEmpty())
        if (io::CookieStore* cookies = network_.cookies(true))
            cookies->take(setCookies, request_.url);
    // Bytes past the answer's end answer nothing of ours: the connection goes with them.
    network_.giveBack(std::exchange(connection_, nullptr),
                      answer.keep_alive() && buffer_.size() == 0);

    const unsigned status = answer.result_int();
    const auto location = answer.find(http::field::location);
    // 307 and 308 keep the method; 301, 302 and 303 are followed for GET and HEAD only; any other
    // status, or one with no Location, is returned as it is.
    const bool followsAny = status == 307 || status == 308;
    const bool followsAsGet = (status == 301 || status == 302 || status == 303) &&
                              (request_.method == "GET" || request_.method == "HEAD");
    if ((followsAny || followsAsGet) && location != answer.end())
        return redirect(status,
                        QByteArray(location->value().data(), qsizetype(location->value().size())));

    ns::HttpResponse response;
    response.status = int(status);
    for (const auto& field : answer)
        response.headers.append(
            {QByteArray(field.name_string().data(), qsizetype(field.name_string().size())),
             QByteArray(field.value().data(), qsizetype(field.value().size()))});
    const QByteArray encoding = response.header("Content-Encoding").trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip") {
        // An empty body (a HEAD answer, a 204) would fail gunzip, so it is taken as it is.
        std::optional<QByteArray> body = answer.body().empty()
                                             ? std::optional<QByteArray>(QByteArray())
                                             : gunzip(answer.body(), rules_.maxBodyBytes);
        if (!body)
            return fail(ns::HttpClient::BadServerResponse);
        response.body = std::move(*body);
    } else if (encoding.isEmpty() || encoding == "identity") {
        response.body = QByteArray(answer.body().data(), qsizetype(answer.body().size()));
    } else {
        return fail(ns::HttpClient::BadServerResponse);
    }
    response.takeContentType(response.header("Content-Type"));
    finish(std::move(response));
}

void HttpExchange::redirect(unsigned status, const QByteArray& location) {
    // A relative Location resolves against the current URL: /b given on a request to /a/x keeps
    // the scheme and host and gives path /b.
    const QUrl target = request_.url.resolved(QUrl::fromEncoded(location));
    const std::optional<HttpServer> server = HttpServer::of(target);
    // redirects_ counts every hop, so with maxRedirects 3 the fourth fails; an https exchange
    // never follows to http.
    if (++redirects_ > rules_.maxRedirects || !server || (server_.secure && !server->secure))
        return fail(ns::HttpClient::Unknown);
    if (status == 303 && request_.method != "HEAD")
        request_.method = "GET";
    request_.url = target;
    server_ = *server;
    // The next connection is claimed anew, so its write-again state starts over.
    kept_ = false;
    writtenAgain_ = false;
    take(false);
}

void HttpExchange::fail(int code) {
    finish(failure(code, written_));
}

void HttpExchange::finish(ns::HttpResponse response) {
    // Only the first call acts; any later completion or timer finds finished_ set.
    if (std::exchange(finished_, true))
        return;
    ++timerTurn_;
    timer_.cancel();
    // A connection held in the middle of an exchange is closed rather than reused.
    if (connection_)
        network_.giveBack(std::exchange(connection_, nullptr), false);
    // A claim that is still waiting or opening is withdrawn from the network.
    if (claim_)
        network_.giveUp(std::exchange(claim_, nullptr));
    // done_ is cleared before it runs, so it runs once and lets go of what it captured.
    std::exchange(done_, nullptr)(response);
}

} // namespace iomodule
