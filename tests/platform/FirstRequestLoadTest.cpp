// What a request loads: an http exchange takes the input/output module alone, and Qt Network
// and Qt SQL (the local module) come with the first cookie an answer sets. Judged in a program
// of the HTTP client alone (support/lean), linked as the app is: this binary links those
// libraries itself.

#include "support/HostilePeer.h"
#include "support/TestEnvironment.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

using support::HostilePeer;
using support::kHead;

// A peer that answers every request with a short body and closes; `sets` answers with a cookie
// too. Keeps the requests it read.
class CookiePeer {
public:
    CookiePeer()
        : peer_([this](HostilePeer::Connection& c) {
              const std::string request = c.readRequest();
              {
                  std::lock_guard lock(mutex_);
                  requests_.push_back(request);
              }
              const bool sets = request.rfind("GET /sets ", 0) == 0;
              c.write(kHead + (sets ? "Set-Cookie: member=m-1; Path=/\r\n" : "") +
                      "Content-Length: 2\r\nConnection: close\r\n\r\nok");
          }) {}

    QUrl url() const { return peer_.url(QString()); }
    // The request that asked for `path`; empty when none did.
    std::string requestFor(const std::string& path) {
        std::lock_guard lock(mutex_);
        for (const std::string& request : requests_)
            if (request.rfind("GET /" + path + " ", 0) == 0)
                return request;
        return {};
    }

private:
    std::mutex mutex_;
    std::vector<std::string> requests_;
    HostilePeer peer_; // last: its threads go before what they use
};

// One line of the lean client's a path: what the process held after its answer.
struct Held {
    int status = 0;
    bool network = false;
    bool sql = false;
    int tlsContexts = -1;
    int libraries = 0;
};

// Runs the lean client on `paths` of `server`; each path's line, by path.
QMap<QString, Held> heldAfter(const QUrl& server, const QStringList& paths, QByteArray& said) {
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(POLLMINT_LEAN_CLIENT), QStringList{server.toString()} + paths);
    if (!client.waitForFinished(support::scaledMs(60000)))
        client.kill();
    said = client.readAll();
    static const QRegularExpression line(
        QStringLiteral(R"(^(\S+) status=(\d+) network=(\d) sql=(\d) tls=(\d+) libraries=(\d+)$)"),
        QRegularExpression::MultilineOption);
    QMap<QString, Held> held;
    for (auto match = line.globalMatch(QString::fromUtf8(said)); match.hasNext();) {
        const auto m = match.next();
        held.insert(m.captured(1),
                    Held{m.captured(2).toInt(), m.captured(3) == u"1", m.captured(4) == u"1",
                         m.captured(5).toInt(), m.captured(6).toInt()});
    }
    return held;
}

// A plain-http exchange whose answer sets no cookie loads neither Qt Network nor Qt SQL and
// makes no TLS context.
TEST(FirstRequestLoad, AnHttpExchangeLoadsNoNetworkSqlOrTls) {
    CookiePeer peer;
    QByteArray said;
    const auto held = heldAfter(peer.url(), {QStringLiteral("plain")}, said);
    ASSERT_TRUE(held.contains(QStringLiteral("plain"))) << said.toStdString();
    const Held plain = held.value(QStringLiteral("plain"));
    EXPECT_EQ(plain.status, 200);
    EXPECT_FALSE(plain.network) << "Qt Network is mapped";
    EXPECT_FALSE(plain.sql) << "Qt SQL is mapped";
    EXPECT_EQ(plain.tlsContexts, 0);
    std::printf("  %d shared libraries mapped after one http exchange\n", plain.libraries);
}

// The first cookie an answer sets loads the cookie store (Qt Network's jar, with the local
// module), and the next request to that server carries the cookie.
TEST(FirstRequestLoad, TheFirstCookieLoadsTheStoreAndTheNextRequestCarriesIt) {
    CookiePeer peer;
    QByteArray said;
    const auto held =
        heldAfter(peer.url(),
                  {QStringLiteral("plain"), QStringLiteral("sets"), QStringLiteral("after")}, said);
    ASSERT_EQ(held.size(), 3) << said.toStdString();
    EXPECT_FALSE(held.value(QStringLiteral("plain")).network);
    EXPECT_TRUE(held.value(QStringLiteral("sets")).network);
    EXPECT_EQ(peer.requestFor("plain").find("Cookie:"), std::string::npos);
    EXPECT_EQ(peer.requestFor("sets").find("Cookie:"), std::string::npos);
    EXPECT_NE(peer.requestFor("after").find("\r\nCookie: member=m-1\r\n"), std::string::npos)
        << peer.requestFor("after");
    EXPECT_EQ(held.value(QStringLiteral("after")).tlsContexts, 0);
}

// The start's libraries wait for the system's font configuration: the first screen's first text
// waits for that reading, and a library loading beside it would slow it down. The seal module
// is not loaded while the reading lasts (here as long as the wait given, when nothing loads it).
// Both libraries are loaded once the serial queue's work is done: they load on its one worker,
// one after the other, not on a second worker that would take turns on the main thread's core.
TEST(FirstRequestLoad, TheStartsLibrariesLoadOnceTheFontConfigurationIsRead) {
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(POLLMINT_LEAN_CLIENT),
                 {QStringLiteral("--start"), QString::number(support::scaledMs(1000))});
    ASSERT_TRUE(client.waitForFinished(support::scaledMs(60000)));
    const QByteArray said = client.readAll();
    EXPECT_TRUE(said.contains("start seal-while-reading=0 seal-after=1 io-after=1\n"))
        << said.toStdString();
}

} // namespace
