#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HttpClient.h"
#include "platform/io/IoLoader.h"

#include "support/ChildGoing.h"
#include "support/HostilePeer.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using support::expectEachEnds;
using support::HostilePeer;
using support::kHead;
using support::post;
using support::Row;
using support::sendBoth;

const std::string kChunked = kHead + "Transfer-Encoding: chunked\r\n\r\n";
const std::string kKib(1024, 'x');

using Connection = HostilePeer::Connection;

// Reads the request, writes `start`, then streams bytes as fast as the client takes them.
HostilePeer::Serve streamingAfter(std::string start) {
    return [start = std::move(start)](Connection& c) {
        c.readRequest();
        c.write(start);
        c.stream(kKib);
    };
}

// A header line that never ends.
const HostilePeer::Serve streamEndlessHeaderLine = streamingAfter(kHead + "X-Endless: ");

// The processor time, in milliseconds, of the process's threads but the peer's.
qint64 programProcessorMs() {
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    qint64 ticks = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!name.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly) ||
            name.readAll().trimmed() == HostilePeer::kThreadName)
            continue;
        // utime and stime are the 14th and 15th fields, counted after the name's parenthesis.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        ticks += fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
    return ticks * 1000 / ticksPerSecond;
}

} // namespace

// Whatever a server answers, an exchange ends in a failure within its timeout as a whole, and the
// process grows by a bounded amount, however much the server sends.
TEST(HostileAnswers, EachEndsInAFailureWithinItsTimeoutAndBoundedMemory) {
    expectEachEnds({
        {"connection attempts dropped", nullptr, ns::HttpClient::TimedOut, true},
        {"silent",
         [](Connection& c) {
             c.readRequest();
             c.pause(60000);
         },
         ns::HttpClient::TimedOut},
        {"a byte a second",
         [](Connection& c) {
             c.readRequest();
             c.write(kHead + "Content-Length: 1000\r\n\r\n");
             while (c.write("x") && c.pause(1000)) {
             }
         },
         ns::HttpClient::TimedOut},
        {"an interim answer every second",
         [](Connection& c) {
             c.readRequest();
             // Fewer than the interim answers skipped at most, within the timeout.
             while (c.write("HTTP/1.1 102 Processing\r\n\r\n") &&
                    c.pause(support::scaledMs(1000))) {
             }
         },
         ns::HttpClient::TimedOut},
        {"interim answers as fast as they go",
         [](Connection& c) {
             c.readRequest();
             c.stream("HTTP/1.1 102 Processing\r\n\r\n");
         },
         ns::HttpClient::BadServerResponse},
        {"endless trailers",
         [](Connection& c) {
             c.readRequest();
             c.write(kChunked + "5\r\nhello\r\n0\r\n");
             c.stream("X-Trailer: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n");
         },
         ns::HttpClient::BadServerResponse},
        {"an endless header line", streamEndlessHeaderLine, ns::HttpClient::BadServerResponse},
        {"an endless chunk-size line",
         [](Connection& c) {
             c.readRequest();
             c.write(kChunked);
             c.stream(std::string(kKib.size(), '1'));
         },
         ns::HttpClient::BadServerResponse},
        {"a 256 MiB chunk", streamingAfter(kChunked + "10000000\r\n"),
         ns::HttpClient::BadServerResponse},
        {"a chunk of size 7fffffffffffffff after a first chunk",
         streamingAfter(kChunked + "5\r\nhello\r\n7fffffffffffffff\r\n"),
         ns::HttpClient::BadServerResponse},
        {"a length past the largest answer",
         streamingAfter(kHead + "Content-Length: 100000000000\r\n\r\n"),
         ns::HttpClient::BadServerResponse},
        {"a head past its limit",
         [](Connection& c) {
             c.readRequest();
             std::string head = kHead;
             for (int i = 0; i < 80; ++i)
                 head += "X-Filler-" + std::to_string(i) + ": " + kKib + "\r\n";
             c.write(head + "Content-Length: 5\r\n\r\nhello");
             c.pause(60000);
         },
         ns::HttpClient::BadServerResponse},
        {"two lengths that disagree",
         [](Connection& c) {
             c.readRequest();
             c.write(kHead + "Content-Length: 5\r\nContent-Length: 10\r\n\r\nhello");
             c.pause(60000);
         },
         ns::HttpClient::BadServerResponse},
        {"a reset in the body",
         [](Connection& c) {
             c.readRequest();
             c.write(kHead + "Content-Length: 100\r\n\r\n0123456789");
             c.reset();
         },
         ns::HttpClient::NetworkConnectionLost},
        {"closed unanswered at once", [](Connection& c) { c.readRequest(); },
         ns::HttpClient::NetworkConnectionLost},
        {"closed unanswered after a while",
         [](Connection& c) {
             c.readRequest();
             c.pause(500);
         },
         ns::HttpClient::NetworkConnectionLost},
    });
}

// A request is answered as its server answers, whatever became of the ones given before it: a
// reply to a request given after one that its server never answers comes at once, on either
// entry point, the first still under way.
TEST(HostileAnswers, AReplyNeverWaitsForAnEarlierRequest) {
    HostilePeer peer([](HostilePeer::Connection& c) {
        const std::string request = c.readRequest();
        if (request.find("/silent") != std::string::npos) {
            c.pause(60000);
            return;
        }
        c.write(kHead + "Content-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    const auto silent = sendBoth(post(peer.url(QStringLiteral("silent")), 60000));
    const auto answered = sendBoth(post(peer.url(QStringLiteral("answered")), 60000));
    ASSERT_TRUE(support::waitUntil([&] { return answered->sent && answered->made; }));
    EXPECT_EQ(answered->sent->body, QByteArray("ok"));
    EXPECT_EQ(answered->made->body, QByteArray("ok"));
    EXPECT_FALSE(silent->sent);
    EXPECT_FALSE(silent->made);
}

// A line that never ends costs the program little processor time, however fast the peer streams
// it, and leaves nothing behind: the next exchange, to a peer that answers, is answered as it
// comes. The bound is loose: an HTTP thread that kept reading the line would take a whole core.
TEST(HostileAnswers, AnEndlessLineNeitherSpinsNorHoldsUpTheNextExchange) {
    HostilePeer endless(streamEndlessHeaderLine);
    HostilePeer answering([](Connection& c) {
        c.readRequest();
        c.write(kHead + "Content-Length: 5\r\nConnection: close\r\n\r\nhello");
    });
    // The module loaded, its load's processor time left out.
    ASSERT_NE(io::io(), nullptr);
    QElapsedTimer wall;
    wall.start();
    const qint64 processorBefore = programProcessorMs();
    const int timeoutMs = support::scaledMs(1500);
    const auto ended = sendBoth(post(endless.url(), timeoutMs));
    ASSERT_TRUE(support::waitUntil([&] { return ended->sent && ended->made; },
                                   timeoutMs + support::scaledMs(1000)));
    const auto next = sendBoth(post(answering.url(), 60000));
    ASSERT_TRUE(support::waitUntil([&] { return next->sent && next->made; }));
    EXPECT_EQ(next->sent->body, QByteArray("hello"));
    EXPECT_EQ(next->made->body, QByteArray("hello"));
    const qint64 processorMs = programProcessorMs() - processorBefore;
    std::printf("  %lld ms of processor time in %lld ms\n", static_cast<long long>(processorMs),
                static_cast<long long>(wall.elapsed()));
    EXPECT_LE(processorMs, wall.elapsed() / 2 + 250);
}

// A request on a kept connection is written again, on a new connection, only when the kept one
// closed with no byte back right after the write: the server cannot have taken it then. Closed
// after a while, or after a byte of answer, the exchange fails, and the server saw it once.
TEST(HostileAnswers, ARequestIsWrittenAgainOnlyWhenItsKeptConnectionClosedAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Connection&)> onSecond; // before the kept connection closes
        int code;                                  // 0: answered on a new connection
        int requestsSeen;
    };
    const std::vector<Case> cases = {
        {"closed at once", [](Connection&) {}, 0, 3},
        {"closed after a while", [](Connection& c) { c.pause(3000); },
         ns::HttpClient::NetworkConnectionLost, 2},
        {"closed after a byte back", [](Connection& c) { c.write("H"); },
         ns::HttpClient::NetworkConnectionLost, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        std::atomic<int> connections{0};
        std::atomic<int> seen{0};
        HostilePeer peer([&](Connection& c) {
            const bool first = connections++ == 0;
            if (c.readRequest().empty())
                return;
            ++seen;
            if (!first) {
                c.write(kHead + "Content-Length: 5\r\n\r\nagain");
                c.pause(60000);
                return;
            }
            c.write(kHead + "Content-Length: 5\r\n\r\nhello");
            if (c.readRequest().empty())
                return;
            ++seen;
            row.onSecond(c);
        });
        ns::HttpRequest request;
        request.method = "GET";
        request.url = peer.url();
        std::optional<ns::HttpResponse> first;
        std::optional<ns::HttpResponse> second;
        ns::HttpClient::send(request, [&](const ns::HttpResponse& r) { first = r; });
        ASSERT_TRUE(support::waitUntil([&] { return first.has_value(); }));
        EXPECT_EQ(first->body, QByteArray("hello"));
        ns::HttpClient::send(request, [&](const ns::HttpResponse& r) { second = r; });
        ASSERT_TRUE(support::waitUntil([&] { return second.has_value(); }, 10000));
        if (row.code == 0) {
            EXPECT_FALSE(second->error);
            EXPECT_EQ(second->body, QByteArray("again"));
        } else {
            ASSERT_TRUE(second->error);
            EXPECT_EQ(second->error->code, row.code);
        }
        EXPECT_EQ(seen, row.requestsSeen);
    }
}

// A TLS peer of openssl's own on 127.0.0.1, with a certificate of its own that names that
// address and that nobody vouches for unless told to.
struct TlsPeer {
    TlsPeer() {
        certificate = dir.filePath(QStringLiteral("certificate.pem"));
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        QProcess make;
        make.start(QStringLiteral("openssl"),
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                    QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                    QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                    QStringLiteral("-days"), QStringLiteral("1")});
        if (!make.waitForFinished(60000) || make.exitCode() != 0) {
            ADD_FAILURE() << "no certificate: " << make.readAllStandardError().toStdString();
            return;
        }
        // A port free a moment ago, for the peer to listen on.
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        const int port = ntohs(address.sin_port);
        ::close(probe);
        url = QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port));
        peer.start(QStringLiteral("openssl"),
                   {QStringLiteral("s_server"), QStringLiteral("-accept"),
                    QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-cert"), certificate,
                    QStringLiteral("-key"), key, QStringLiteral("-www")});
        QByteArray said;
        listening = peer.waitForStarted() && support::waitUntil([&] {
                        said += peer.readAllStandardOutput();
                        return said.contains("ACCEPT");
                    });
    }
    ~TlsPeer() {
        peer.kill();
        peer.waitForFinished();
    }
    QTemporaryDir dir;
    QString certificate;
    QUrl url;
    QProcess peer;
    bool listening = false;
};

ns::HttpResponse getOnce(const QUrl& url) {
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = 10000;
    std::optional<ns::HttpResponse> answer;
    ns::HttpClient::send(request, [&](const ns::HttpResponse& r) { answer = r; });
    if (!support::waitUntil([&] { return answer.has_value(); }, 15000))
        return {};
    return *answer;
}

// https verifies its peer: a server whose certificate nobody vouches for is refused, although it
// names the address asked for.
TEST(SecureAnswers, APeerWithASelfSignedCertificateIsRefused) {
    TlsPeer peer;
    ASSERT_TRUE(peer.listening);
    const ns::HttpResponse answer = getOnce(peer.url);
    ASSERT_TRUE(answer.error) << answer.status;
    EXPECT_EQ(answer.error->code, ns::HttpClient::SecureConnectionFailed);
}

// The child side of the next test, run by it as a process of its own, whose certificates are the
// ones it was told to trust.
TEST(SecureAnswers, ChildReachesItsTrustedPeer) {
    const QByteArray server = qgetenv("POLLMINT_TRUSTED_PEER");
    if (server.isEmpty())
        GTEST_SKIP() << "run by APeerTheSystemsCertificatesVouchForIsAnswered";
    const ns::HttpResponse answer = getOnce(QUrl(QString::fromUtf8(server)));
    EXPECT_FALSE(answer.error) << (answer.error ? answer.error->code : 0);
    EXPECT_EQ(answer.status, 200);
}

// The certificates the system vouches for are the ones https trusts: a peer whose certificate is
// among them is answered. In a process of its own, told to trust this peer's certificate.
TEST(SecureAnswers, APeerTheSystemsCertificatesVouchForIsAnswered) {
    TlsPeer peer;
    ASSERT_TRUE(peer.listening);
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SSL_CERT_FILE"), peer.certificate);
    environment.insert(QStringLiteral("POLLMINT_TRUSTED_PEER"), peer.url.toString());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SecureAnswers.ChildReachesItsTrustedPeer")});
    ASSERT_TRUE(child.waitForFinished(support::scaledMs(60000)));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

// The child side of the next test, run by it as a process of its own: gives requests to the
// streaming server it is pointed at, says so once the server streams, and returns, so the
// process goes (the application's teardown included).
TEST(HostileAnswers, ChildGoesWithExchangesUnderWay) {
    const QByteArray server = qgetenv("POLLMINT_STREAMING_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "run by QuitsAtOnceWhileAServerStreams";
    const QUrl url(QString::fromUtf8(server));
    sendBoth(post(url, 60000));
    ns::Dispatch::global([url] { ns::HttpClient::sendBlocking(post(url, 60000)); });
    // Told on standard input once the three exchanges stream.
    ASSERT_TRUE(support::waitUntil(
        [] {
            pollfd in{0, POLLIN, 0};
            return ::poll(&in, 1, 0) > 0;
        },
        20000));
    std::fputs("going\n", stdout);
    std::fflush(stdout);
}

// The program's going never waits on a server: with every kind of exchange under way and the
// server streaming, the process ends within a second of being told to go.
TEST(HostileAnswers, QuitsAtOnceWhileAServerStreams) {
    std::atomic<int> streaming{0};
    HostilePeer peer([&](HostilePeer::Connection& c) {
        c.readRequest();
        c.write(kHead + "Content-Length: 100000000000\r\n\r\n");
        ++streaming;
        c.stream(kKib);
    });
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("POLLMINT_STREAMING_SERVER"), peer.url().toString());
    // The blocking exchange's worker is left to the process's end, with what it holds: under the
    // leak check that is no leak of the program's.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer.isEmpty() ? QStringLiteral("detect_leaks=0")
                                           : sanitizer + QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=HostileAnswers.ChildGoesWithExchangesUnderWay")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(support::waitUntil([&] { return streaming == 3; }, 20000));
    child.write("streaming\n");
    QByteArray said;
    const qint64 goneMs = support::msFromLineToEnd(child, "going\n", 20000, said);
    ASSERT_GE(goneMs, 0) << said.toStdString();
    std::printf("  the child went %lld ms after it was told\n", static_cast<long long>(goneMs));
    // Within a second, stretched as the machine's load and the sanitizers stretch a process's
    // teardown, and twice that: a process that waited on the server would wait until the test's
    // own deadline, as the server never stops.
    EXPECT_LE(goneMs, support::scaledMs(2000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}
