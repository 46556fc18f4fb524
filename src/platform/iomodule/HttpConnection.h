#pragma once

#include <QUrl>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <optional>
#include <string>

namespace iomodule {

// Where a connection goes: an http or https server's scheme, host and port, which is also the
// origin its requests' credentials belong to.
struct HttpServer {
    bool secure = false;
    std::string host; // without brackets for an IPv6 address
    unsigned short port = 0;

    std::string key() const {
        return (secure ? "https://" : "http://") + host + ':' + std::to_string(port);
    }
    bool operator==(const HttpServer&) const = default;

    // The server of an http or https address with a host; none for any other address.
    static std::optional<HttpServer> of(const QUrl& url);
};

// One connection to a server, plain or secure: the socket, and for https only a TLS stream over
// it, made with the network's TLS context (an http connection needs none). Network thread only,
// like everything it holds.
class HttpConnection {
public:
    // `tls`: the context of an https server's stream; unused for an http one.
    HttpConnection(boost::asio::io_context& io, HttpServer server, boost::asio::ssl::context* tls);

    const HttpServer& server() const { return server_; }
    boost::asio::ip::tcp::socket& socket() { return socket_; }
    // An https server's stream.
    boost::asio::ssl::stream<boost::asio::ip::tcp::socket&>& secure() { return *stream_; }

    // Runs `operation` with the stream an exchange reads and writes.
    template <class Operation> void with(Operation&& operation) {
        if (stream_)
            operation(*stream_);
        else
            operation(socket_);
    }

    void close();

    // Whether an idle connection can carry another exchange: still open, not closed or reset by
    // its server, and with nothing to read. Bytes an idle connection received answer no request
    // of ours (a late second answer, say): read as the next answer, they would be taken for it.
    bool reusable();

private:
    boost::asio::ip::tcp::socket socket_;
    // Over socket_, declared after it so that it goes first.
    std::optional<boost::asio::ssl::stream<boost::asio::ip::tcp::socket&>> stream_;
    HttpServer server_;
};

} // namespace iomodule
