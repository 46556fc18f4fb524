/*
 * Builds the server address of an http or https URL, runs an exchange over a plain socket or a TLS
 * stream on it, and tells whether an idle connection can carry another exchange.
 */
#include "platform/iomodule/HttpConnection.h"

#include <poll.h>
#include <utility>

namespace iomodule {

std::optional<HttpServer> HttpServer::of(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    const bool secure = scheme == QLatin1String("https");
    // url.port falls back to the scheme's default, so an https address with no port gives 443.
    return HttpServer{secure, url.host(QUrl::FullyEncoded).toStdString(),
                      static_cast<unsigned short>(url.port(secure ? 443 : 80))};
}

HttpConnection::HttpConnection(boost::asio::io_context& io, HttpServer server,
                               boost::asio::ssl::context* tls)
    : socket_(io), server_(std::move(server)) {
    // tls is used only for https, so an http connection may be given null.
    if (server_.secure)
        stream_.emplace(socket_, *tls);
}

void HttpConnection::close() {
    boost::system::error_code ignored;
    socket_.close(ignored);
}

bool HttpConnection::reusable() {
    if (!socket_.is_open())
        return false;
    // Bytes OpenSSL has already read and decrypted would not show on the socket to poll.
    if (stream_ && SSL_pending(stream_->native_handle()) > 0)
        return false;
    // With a zero timeout, poll gives 0 only when nothing is readable and the peer has not hung
    // up; a byte, a close (POLLRDHUP) or an error makes it non-zero.
    pollfd state{socket_.native_handle(), POLLIN | POLLRDHUP, 0};
    return ::poll(&state, 1, 0) == 0;
}

} // namespace iomodule
