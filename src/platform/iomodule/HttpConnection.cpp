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
    return HttpServer{secure, url.host(QUrl::FullyEncoded).toStdString(),
                      static_cast<unsigned short>(url.port(secure ? 443 : 80))};
}

HttpConnection::HttpConnection(boost::asio::io_context& io, boost::asio::ssl::context& tls,
                               HttpServer server)
    : stream_(io, tls), server_(std::move(server)) {}

void HttpConnection::close() {
    boost::system::error_code ignored;
    socket().close(ignored);
}

bool HttpConnection::reusable() {
    if (!socket().is_open())
        return false;
    if (server_.secure && SSL_pending(stream_.native_handle()) > 0)
        return false;
    pollfd state{socket().native_handle(), POLLIN | POLLRDHUP, 0};
    return ::poll(&state, 1, 0) == 0;
}

} // namespace iomodule
