#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

namespace sandbox {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QUrl url; // absolute: scheme, loopback host and port, path and query as received
    QString path;
    HeaderList headers;
    QByteArray body;

    // The first header of that name, compared case-insensitively; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

// Holds the replies given it until it opens: a test keeps a reply under way exactly as long as a
// step of its own takes, whatever the machine's speed. Once open, it holds nothing. The test opens
// it on its own thread while the server's thread holds replies on it.
class ReplyGate : public QObject {
    Q_OBJECT
public:
    bool isOpen() const { return open_; }
    void open() {
        if (!open_.exchange(true))
            emit opened();
    }

signals:
    void opened();

private:
    std::atomic<bool> open_ = false;
};

struct Reply {
    QByteArray body;
    QByteArray contentType = "text/html; charset=utf-8";
    int status = 200;
    int delayMs = 0;
    std::shared_ptr<ReplyGate> gate; // when set, sent once the gate is open (after delayMs)
    HeaderList headers;              // sent after Content-Type and Content-Length

    // Compact JSON, served as "text/html" like the application server does.
    static Reply json(const QJsonObject& object);
    static Reply text(int status, const QString& text);
};

// A minimal HTTP/1.1 server: one request per connection, answered with "Connection: close".
// The handler runs on the thread this object lives in; a delayed reply waits on a timer of that
// thread, so other connections are served meanwhile.
class HttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<Reply(const HttpRequest&)>;

    explicit HttpServer(Handler handler, QObject* parent = nullptr);

    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }

    static QByteArray serialize(const Reply& reply);

    // A connection that has not sent its whole request after this long of silence is closed.
    void setIdleTimeoutMs(int ms) { idleTimeoutMs_ = ms; }
    static constexpr int DefaultIdleTimeoutMs = 30000;

private:
    void accept();

    Handler handler_;
    QTcpServer server_;
    int idleTimeoutMs_ = DefaultIdleTimeoutMs;
};

} // namespace sandbox
