// The seal module's plain HTTP exchanges, against a peer that answers with scripted bytes.
#include "platform/foundation/HttpClient.h"
#include "platform/io/IoLoader.h"
#include "platform/io/SealInterface.h"

#include "support/Printing.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Accepts connections and answers the n-th request it reads with the n-th scripted answer; an
// answer marked to close ends its connection after it. A request is its head and the body its
// Content-Length names.
class ScriptedPeer {
public:
    struct Answer {
        QByteArray bytes; // empty: say nothing
        bool close = false;
        int delayMs = 0;
    };

    explicit ScriptedPeer(QList<Answer> answers) : answers_(std::move(answers)) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connections.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { read(socket); });
            }
        });
    }

    QUrl root() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()));
    }

    QList<QByteArray> requests;
    QList<QTcpSocket*> connections;
    QList<QTcpSocket*> servedOn;

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            qsizetype length = 0;
            for (const QByteArray& line : buffer.left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (buffer.size() < end + 4 + length)
                return;
            requests.append(buffer.left(end + 4 + length));
            buffer.remove(0, end + 4 + length);
            servedOn.append(socket);
            const Answer answer = answers_.value(requests.size() - 1);
            QTimer::singleShot(answer.delayMs, socket, [socket, answer] {
                socket->write(answer.bytes);
                if (answer.close)
                    socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
    QList<Answer> answers_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

io::SealProvider& module() {
    io::SealProvider* provider = io::seal();
    EXPECT_NE(provider, nullptr);
    return *provider;
}

std::optional<ns::HttpResponse> exchange(ns::HttpRequest request) {
    std::optional<ns::HttpResponse> answer;
    module().sendPlain(request, [&](const ns::HttpResponse& response) { answer = response; });
    support::waitUntil([&] { return answer.has_value(); }, 10000);
    return answer;
}

ns::HttpRequest get(const QUrl& url, int timeoutMs = 10000) {
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = timeoutMs;
    return request;
}

struct AnswerCase {
    const char* name;
    ScriptedPeer::Answer answer;
    int status;
    QByteArray body;
    QByteArray mimeType;
    QByteArray charset;
    int error; // 0: the exchange succeeded
};

} // namespace

// Every way an answer's body may be framed reads as the same answer; an answer that breaks off
// or is not HTTP is a failure of the exchange with its code, and an HTTP status of any kind is
// an answer.
TEST(PlainExchange, ReadsEachFramingAndTellsAFailedExchangeByItsCode) {
    using Client = ns::HttpClient;
    const AnswerCase cases[] = {
        {"sized",
         {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Length: 5\r\n\r\n"
          "hello"},
         200,
         "hello",
         "text/html",
         "utf-8",
         0},
        {"chunked, with an extension and a trailer",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: text/plain\r\n\r\n"
          "3;x=y\r\nhel\r\n2\r\nlo\r\n0\r\nTrailer: 1\r\n\r\n"},
         200,
         "hello",
         "text/plain",
         "",
         0},
        {"to the connection's end",
         {"HTTP/1.0 200 OK\r\n\r\nhello", true},
         200,
         "hello",
         "",
         "",
         0},
        {"an interim answer, then a refusal",
         {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 501 Not Implemented\r\nContent-Length: 3\r\n\r\n"
          "noo"},
         501,
         "noo",
         "",
         "",
         0},
        {"no body for 204", {"HTTP/1.1 204 No Content\r\n\r\n"}, 204, "", "", "", 0},
        {"cut short",
         {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhel", true},
         0,
         "",
         "",
         "",
         Client::NetworkConnectionLost},
        {"closed unanswered", {"", true}, 0, "", "", "", Client::NetworkConnectionLost},
        {"not HTTP", {"SSH-2.0-OpenSSH\r\n\r\n"}, 0, "", "", "", Client::BadServerResponse},
        {"a chunk size that is no number",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
         0,
         "",
         "",
         "",
         Client::BadServerResponse},
        {"silence", {""}, 0, "", "", "", Client::TimedOut},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer({c.answer});
        const auto answer = exchange(get(peer.root().resolved(QUrl("a")), 500));
        ASSERT_TRUE(answer.has_value());
        if (c.error) {
            ASSERT_TRUE(answer->error.has_value());
            EXPECT_EQ(answer->error->code, c.error);
            continue;
        }
        EXPECT_FALSE(answer->error.has_value());
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->body, c.body);
        EXPECT_EQ(answer->mimeType, c.mimeType);
        EXPECT_EQ(answer->charset, c.charset);
    }
}

// The server gets the request line, the host with its port, the caller's headers in their order
// and the body with its length; a header that would end the head early is not sent at all.
TEST(PlainExchange, SendsTheRequestAsItStandsAndRefusesAHeaderThatWouldSplitIt) {
    ScriptedPeer peer({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
    ns::HttpRequest request;
    request.url = peer.root().resolved(QUrl(QStringLiteral("api/do?x=1&y=%E4%B8%AD")));
    request.body = "data=sealed";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
                       {"User-Agent", "pollmint"}};
    const auto answer = exchange(request);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->body, QByteArray("ok"));
    ASSERT_EQ(peer.requests.size(), 1);
    const QByteArray port = QByteArray::number(peer.root().port());
    EXPECT_EQ(peer.requests.at(0),
              "POST /api/do?x=1&y=%E4%B8%AD HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                  "\r\nContent-Type: application/x-www-form-urlencoded; charset=utf-8\r\n"
                  "User-Agent: pollmint\r\nContent-Length: 11\r\nConnection: keep-alive\r\n\r\n"
                  "data=sealed");

    request.headers = {{"User-Agent", "pollmint\r\nX-Injected: 1"}};
    const auto refused = exchange(request);
    ASSERT_TRUE(refused.has_value());
    ASSERT_TRUE(refused->error.has_value());
    EXPECT_EQ(refused->error->code, ns::HttpClient::BadURL);
    EXPECT_EQ(peer.requests.size(), 1);
}

// A connection the answer left open serves the next exchange; one the server closed while it
// waited is replaced, and the request goes once on the new one.
TEST(PlainExchange, AKeptConnectionServesTheNextAndOneTheServerClosedIsReplaced) {
    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    ScriptedPeer peer({{ok}, {ok}, {ok}});
    ASSERT_TRUE(exchange(get(peer.root().resolved(QUrl("1")))).has_value());
    ASSERT_TRUE(exchange(get(peer.root().resolved(QUrl("2")))).has_value());
    EXPECT_EQ(peer.connections.size(), 1);

    peer.connections.at(0)->disconnectFromHost();
    ASSERT_TRUE(support::waitUntil(
        [&] { return peer.connections.at(0)->state() == QAbstractSocket::UnconnectedState; }));
    const auto third = exchange(get(peer.root().resolved(QUrl("3"))));
    ASSERT_TRUE(third.has_value());
    EXPECT_FALSE(third->error.has_value());
    EXPECT_EQ(third->body, QByteArray("ok"));
    EXPECT_EQ(peer.requests.size(), 3);
    EXPECT_EQ(peer.connections.size(), 2);
}

// Nothing listening, and an address that is not plain HTTP: a failure with its code, never a
// completion inside the call.
TEST(PlainExchange, ARefusedConnectionAndAnAddressItDoesNotTakeAreFailures) {
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const auto refused =
        exchange(get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort))));
    ASSERT_TRUE(refused.has_value() && refused->error.has_value());
    EXPECT_EQ(refused->error->code, ns::HttpClient::CannotConnectToHost);

    bool inside = true;
    std::optional<ns::HttpResponse> secure;
    module().sendPlain(get(QUrl(QStringLiteral("https://127.0.0.1/"))),
                       [&](const ns::HttpResponse& response) { secure = response; });
    inside = secure.has_value();
    ASSERT_TRUE(support::waitUntil([&] { return secure.has_value(); }));
    EXPECT_FALSE(inside);
    ASSERT_TRUE(secure->error.has_value());
    EXPECT_EQ(secure->error->code, ns::HttpClient::BadURL);
}

// Requests given one after another reach the server in that order, though each goes on a
// connection and a thread of its own: the n-th connection the server accepts carries the n-th
// request, so a server that reads its connections in the order it accepted them reads the
// requests in their order. Their completions come in that order too, the first answered last.
TEST(PlainExchange, RequestsGoAndAreAnsweredInTheOrderTheyWereGiven) {
    const ScriptedPeer::Answer ok{
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok", true};
    QList<ScriptedPeer::Answer> answers(8, ok);
    answers[0].delayMs = 200;
    ScriptedPeer peer(answers);
    QList<int> completed;
    for (int i = 0; i < 8; ++i)
        module().sendPlain(get(peer.root().resolved(QUrl(QString::number(i)))),
                           [&completed, i](const ns::HttpResponse&) { completed.append(i); });
    ASSERT_TRUE(support::waitUntil([&] { return completed.size() == 8; }));
    EXPECT_EQ(completed, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(peer.connections.size(), 8);
    QList<QByteArray> pathsByConnection(8);
    for (qsizetype i = 0; i < peer.requests.size(); ++i)
        pathsByConnection[peer.connections.indexOf(peer.servedOn.at(i))] =
            peer.requests.at(i).split(' ').value(1);
    EXPECT_EQ(pathsByConnection,
              (QList<QByteArray>{"/0", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}));
}

// Connections kept for servers that have gone are let go: a process that talks to one server
// after another keeps no more open files for them.
TEST(PlainExchange, ConnectionsToServersThatHaveGoneAreLetGo) {
    const auto openFiles = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
    };
    const qsizetype before = openFiles();
    for (int i = 0; i < 40; ++i) {
        ScriptedPeer peer({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
        const auto answer = exchange(get(peer.root().resolved(QUrl("a"))));
        ASSERT_TRUE(answer.has_value() && !answer->error.has_value());
    }
    EXPECT_LT(openFiles() - before, 10);
}
