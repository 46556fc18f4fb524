#include "platform/foundation/HttpClient.h"

#include "support/ChildGoing.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The file the test resolver writes each name it is asked for to; set in the child processes only.
constexpr char kResolverLog[] = "POLLMINT_TEST_RESOLVER_LOG";

// A peer on 127.0.0.1 that answers each request at once and closes the connection, so every
// request opens a connection of its own, and looks its host's name up.
class AnsweringPeer {
public:
    AnsweringPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "the peer does not listen";
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { serve(); });
    }
    ~AnsweringPeer() {
        // Wakes the accept with an error.
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        ::close(listener_);
    }

    QUrl url(const char* host) const {
        return QUrl(QStringLiteral("http://%1:%2/").arg(QLatin1String(host)).arg(port_));
    }

private:
    void serve() {
        static const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        for (int fd; (fd = ::accept(listener_, nullptr, nullptr)) >= 0; ::close(fd)) {
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, std::size_t(n));
            }
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread acceptor_;
};

// A GET of `url` under way: its answer once it comes, and when, from the giving.
struct Asked {
    std::optional<ns::HttpResponse> answer;
    qint64 ms = -1;
};

std::shared_ptr<Asked> ask(const QUrl& url, int timeoutMs) {
    auto asked = std::make_shared<Asked>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = timeoutMs;
    ns::HttpClient::send(request, [asked, clock](const ns::HttpResponse& response) {
        asked->answer = response;
        asked->ms = clock->elapsed();
    });
    return asked;
}

// How many times the test resolver has been asked for `name`.
int timesAsked(const QByteArray& name) {
    QFile log(QString::fromLocal8Bit(qgetenv(kResolverLog)));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().split('\n').count(name));
}

// Runs this binary's test `childTest` as a process of its own, with the test resolver before the
// system's and its log in `dir`.
void startWithTestResolver(QProcess& child, const QTemporaryDir& dir, const char* childTest) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       QStringLiteral(POLLMINT_TEST_RESOLVER) +
                           (preloaded.isEmpty() ? QString() : u':' + preloaded));
    // Under the sanitizers their runtime now comes after the resolver, which they would refuse.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer.isEmpty()
                           ? QStringLiteral("verify_asan_link_order=0")
                           : sanitizer + QStringLiteral(":verify_asan_link_order=0"));
    environment.insert(QLatin1String(kResolverLog), dir.filePath(QStringLiteral("asked.txt")));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=NameLookups.") + QLatin1String(childTest)});
}

} // namespace

// The child side of the next test: while one name's lookup hangs, a request to another name is
// answered at once; then the test returns with the hanging lookup still under way, so the process
// goes (the application's teardown included).
TEST(NameLookups, ChildAsksAHangingNameThenAnother) {
    if (qEnvironmentVariableIsEmpty(kResolverLog))
        GTEST_SKIP() << "run by AHangingNameHoldsNeitherAnotherNameNorTheQuit";
    {
        AnsweringPeer peer;
        const auto hanging = ask(peer.url("a.slow.test"), 60000);
        ASSERT_TRUE(support::waitUntil([] { return timesAsked("a.slow.test") == 1; }));
        const auto other = ask(peer.url("b.fast.test"), 10000);
        ASSERT_TRUE(support::waitUntil([&] { return other->answer.has_value(); }, 15000));
        EXPECT_FALSE(other->answer->error) << other->answer->error->code;
        EXPECT_EQ(other->answer->status, 200);
        EXPECT_LE(other->ms, support::scaledMs(2000));
        EXPECT_FALSE(hanging->answer.has_value());
    }
    std::fputs("going\n", stdout);
    std::fflush(stdout);
}

// One name whose lookup hangs holds neither the requests to other names nor the program's going:
// the other name is answered at once, and the process ends within a second of its test's end.
TEST(NameLookups, AHangingNameHoldsNeitherAnotherNameNorTheQuit) {
    QTemporaryDir dir;
    QProcess child;
    startWithTestResolver(child, dir, "ChildAsksAHangingNameThenAnother");
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    const qint64 goneMs = support::msFromLineToEnd(child, "going\n", 30000, said);
    ASSERT_GE(goneMs, 0) << said.toStdString();
    std::printf("  the child went %lld ms after its test ended\n", static_cast<long long>(goneMs));
    // A process that waited on the lookup would go only when it gives up, 20 s after it began.
    EXPECT_LE(goneMs, support::scaledMs(1000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0)
        << (said + child.readAll() + child.readAllStandardError()).toStdString();
}

// The child side of the next test: asks each name twice, one request after the other.
TEST(NameLookups, ChildAsksEachNameTwice) {
    if (qEnvironmentVariableIsEmpty(kResolverLog))
        GTEST_SKIP() << "run by ANameFoundIsKeptAndOneNotFoundIsAskedAgain";
    struct Row {
        const char* host;
        int code; // of both requests; 0: answered
        int timesAsked;
    };
    const Row rows[] = {
        {"b.fast.test", 0, 1},
        {"c.none.test", ns::HttpClient::CannotFindHost, 2},
    };
    AnsweringPeer peer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        for (int time = 0; time < 2; ++time) {
            const auto asked = ask(peer.url(row.host), 10000);
            ASSERT_TRUE(support::waitUntil([&] { return asked->answer.has_value(); }, 15000));
            EXPECT_EQ(asked->answer->error ? asked->answer->error->code : 0, row.code);
        }
        EXPECT_EQ(timesAsked(row.host), row.timesAsked);
    }
}

// The addresses of a name found are kept: a second request within the minute, on a connection of
// its own, does not ask the system again. A name not found is asked again by the next request.
TEST(NameLookups, ANameFoundIsKeptAndOneNotFoundIsAskedAgain) {
    QTemporaryDir dir;
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    startWithTestResolver(child, dir, "ChildAsksEachNameTwice");
    ASSERT_TRUE(child.waitForFinished(support::scaledMs(60000)));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}
