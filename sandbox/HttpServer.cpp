/*
 * Serves one HTTP/1.1 request per TCP connection. accept gives each socket its own Connection and
 * an idle timer. readyRead buffers bytes until the blank line ends the head, parseHead fills the
 * request or produces an error reply, and once Content-Length body bytes are in, the handler runs
 * exactly once. The reply is serialized with "Connection: close" and the socket disconnects after
 * writing it. A reply may first wait delayMs on a timer and then wait for its ReplyGate to open.
 */
#include "sandbox/HttpServer.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace sandbox {

namespace {

// kMaxHeadBytes limits what is buffered while no blank line has been seen. kMaxBodyBytes limits
// the declared Content-Length, checked before any body byte is stored.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
constexpr qint64 kMaxBodyBytes = 256LL * 1024 * 1024; // room for uploaded videos

// A status missing from this list is still sent with its own number, only with the generic phrase
// "Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// One connection's bytes until its request is whole.
struct Connection {
    QByteArray buffer;
    // Stays -1 until the head is complete; after that it is the buffer offset just past
    // "\r\n\r\n".
    qsizetype bodyStart = -1;
    qint64 contentLength = 0;
    // Set as soon as any reply or error is on its way. From then on readyRead discards incoming
    // bytes and the idle timer no longer aborts.
    bool answered = false;
    HttpRequest request;
};

// Parses the request line and headers (without the blank line); the error reply when they are
// not understood.
std::optional<Reply> parseHead(const QByteArray& head, quint16 port, Connection& c) {
    // Lines are split on '\n' only; trimming drops each trailing '\r'. The request line needs
    // exactly three space-separated parts, so a doubled space is rejected, and the target must
    // start with '/'.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    if (start.size() != 3 || !start[2].startsWith("HTTP/1.") || !start[1].startsWith('/'))
        return Reply::text(400, QStringLiteral("malformed request line"));
    c.request.method = start[0];
    c.request.url =
        QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port) + QString::fromLatin1(start[1]));
    if (!c.request.url.isValid())
        return Reply::text(400, QStringLiteral("malformed request target"));
    c.request.path = c.request.url.path();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or one that starts with a colon, rejects the whole request.
        if (colon <= 0)
            return Reply::text(400, QStringLiteral("malformed header line"));
        c.request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Any Transfer-Encoding, chunked included, gets 411, because only Content-Length framing is
    // read.
    if (!c.request.header("Transfer-Encoding").isEmpty())
        return Reply::text(411, QStringLiteral("only Content-Length bodies are understood"));
    const auto lengths =
        std::count_if(c.request.headers.cbegin(), c.request.headers.cend(), [](const auto& header) {
            return header.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
        });
    // Two Content-Length headers are refused even when they agree.
    if (lengths > 1)
        return Reply::text(400, QStringLiteral("duplicate Content-Length"));
    const QByteArray length = c.request.header("Content-Length");
    bool ok = true;
    // No header means an empty body. A value such as "12abc" fails to parse and gets 400.
    c.contentLength = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || c.contentLength < 0)
        return Reply::text(400, QStringLiteral("bad Content-Length"));
    if (c.contentLength > kMaxBodyBytes)
        return Reply::text(413, QStringLiteral("body too large"));
    return std::nullopt;
}

void send(QTcpSocket* socket, const Reply& reply) {
    socket->write(HttpServer::serialize(reply));
    // disconnectFromHost closes only after the written reply has been flushed.
    socket->disconnectFromHost();
}

} // namespace

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

Reply Reply::json(const QJsonObject& object) {
    Reply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

Reply Reply::text(int status, const QString& text) {
    Reply reply;
    reply.status = status;
    // The trailing newline is part of the body and so is counted in Content-Length.
    reply.body = text.toUtf8() + '\n';
    reply.contentType = "text/plain; charset=utf-8";
    return reply;
}

HttpServer::HttpServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), server_(this) {
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::accept);
}

bool HttpServer::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

QByteArray HttpServer::serialize(const Reply& reply) {
    // For Reply::text(404, "x") this gives "HTTP/1.1 404 Not Found", then Content-Type,
    // "Content-Length: 2", any extra headers, "Connection: close", a blank line and "x\n".
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    // A 204 has no content, and says nothing of one.
    if (reply.status != 204) {
        out += "Content-Type: " + reply.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    }
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + reply.body;
}

void HttpServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The Connection lives only through the lambdas below, which are bound to the socket, so
        // it goes away when the socket is deleted.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto c = std::make_shared<Connection>();
        // A client that goes quiet before its request is whole loses the connection.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket, c] {
            if (!c->answered)
                socket->abort();
        });
        idle->start(idleTimeoutMs_);
        // The socket is the context: a delayed reply to a client that went away is dropped.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, c, idle] {
            // Bytes are read before the answered check, so data arriving after the reply is
            // drained and dropped.
            const QByteArray chunk = socket->readAll();
            if (c->answered)
                return;
            // Restarting on every chunk means the timeout measures silence, not total time; a slow
            // but steady upload is not cut off.
            idle->start(idleTimeoutMs_);
            c->buffer += chunk;
            if (c->bodyStart < 0) {
                const qsizetype end = c->buffer.indexOf("\r\n\r\n");
                if (end < 0) {
                    // The size limit applies only while the terminator is missing. A head of 70
                    // KiB with no blank line gets 400.
                    if (c->buffer.size() > kMaxHeadBytes) {
                        c->answered = true;
                        send(socket, Reply::text(400, QStringLiteral("request head too large")));
                    }
                    return;
                }
                c->bodyStart = end + 4;
                if (const auto error = parseHead(c->buffer.left(end), port(), *c)) {
                    c->answered = true;
                    send(socket, *error);
                    return;
                }
                // "100 Continue" is written only after the head passes parseHead, so a rejected
                // request receives its error instead.
                if (c->request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0)
                    socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            // Waits until at least Content-Length body bytes are buffered. mid below ignores any
            // bytes beyond that.
            if (c->buffer.size() - c->bodyStart < c->contentLength)
                return;
            c->answered = true;
            idle->stop();
            c->request.body = c->buffer.mid(c->bodyStart, c->contentLength);
            c->buffer.clear();
            // The handler runs synchronously on this object's thread; only the sending can be
            // deferred.
            const Reply reply = handler_(c->request);
            const auto sendThroughGate = [socket, reply] {
                if (!reply.gate)
                    return send(socket, reply);
                // Heard before the gate is asked, so an opening between the two is not missed;
                // both run on this thread, and the reply goes once.
                const auto sent = std::make_shared<bool>(false);
                const auto sendOnce = [socket, reply, sent] {
                    if (!std::exchange(*sent, true))
                        send(socket, reply);
                };
                connect(reply.gate.get(), &ReplyGate::opened, socket, sendOnce,
                        Qt::SingleShotConnection);
                if (reply.gate->isOpen())
                    sendOnce();
            };
            // With the socket as the timer's context, a socket deleted during the delay cancels
            // the send.
            if (reply.delayMs > 0)
                QTimer::singleShot(reply.delayMs, socket, sendThroughGate);
            else
                sendThroughGate();
        });
    }
}

} // namespace sandbox
