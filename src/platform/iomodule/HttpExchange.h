#pragma once

#include "platform/iomodule/HttpNetwork.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>

namespace iomodule {

// One exchange on the network thread, from its connection to its final answer through
// redirects, keeping the client's rules (ns::HttpClient, platform/foundation/HttpClient.h). Its
// `done` runs once, on the network thread, as HttpNetwork says.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
public:
    HttpExchange(HttpNetwork& network, ns::HttpRequest request, ExchangeRules rules,
                 HttpNetwork::Done done);

    void begin();

private:
    using Clock = std::chrono::steady_clock;

    void arm();
    void take(bool fresh);
    void taken(std::shared_ptr<HttpConnection> connection, int code, bool kept);
    void write();
    void writeSome();
    void wrote(boost::system::error_code ec);
    void newParser();
    void readSome();
    void read(boost::system::error_code ec);
    void broken(boost::system::error_code ec, bool writing);
    void answered();
    void redirect(unsigned status, const QByteArray& location);
    void fail(int code);
    void finish(ns::HttpResponse response);

    HttpNetwork& network_;
    ns::HttpRequest request_;
    const HttpServer origin_; // of the request as the caller gave it
    ExchangeRules rules_;
    HttpNetwork::Done done_;
    HttpServer server_;
    boost::asio::steady_timer timer_;
    unsigned timerTurn_ = 0;
    std::shared_ptr<HttpNetwork::Claim> claim_;
    std::shared_ptr<HttpConnection> connection_;
    bool kept_ = false; // the connection carried an exchange before this one
    bool writtenAgain_ = false;
    bool written_ = false; // the whole request was written at least once
    bool finished_ = false;
    int redirects_ = 0;
    int interim_ = 0;
    Clock::time_point writtenAt_;
    std::optional<boost::beast::http::request<boost::beast::http::string_body>> message_;
    std::optional<boost::beast::http::request_serializer<boost::beast::http::string_body>>
        serializer_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::response_parser<boost::beast::http::string_body>> parser_;
};

} // namespace iomodule
