#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"
#include "platform/io/SealInterface.h"

#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

class RequestMadeOnWorker : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        sandbox().addRoute("GET", QStringLiteral("/probe"),
                           [this](const sandbox::RecordedRequest&) {
                               probed = true;
                               sandbox::Reply reply;
                               reply.body = "probed";
                               reply.contentType = "text/plain";
                               return reply;
                           });
    }

    ns::HttpRequest probe() {
        ns::HttpRequest request;
        request.method = "GET";
        request.url = QUrl(sandbox().rootUrl() + QStringLiteral("probe"));
        return request;
    }

    std::atomic<bool> probed{false};
};

} // namespace

// While a start holds its first frame, the request is made on a worker and reaches the server at
// once; its completion runs on the main thread once the frame is shown.
TEST_F(RequestMadeOnWorker, ItGoesBeforeTheFirstFrameAndIsAnsweredAfterIt) {
    std::atomic<bool> madeOnMain{true};
    std::optional<ns::HttpResponse> answer;
    bool answeredOnMain = false;
    ns::FirstFrame::hold();
    ns::HttpClient::sendMadeOnWorker(
        [&, request = probe()]() -> std::variant<ns::HttpRequest, ns::HttpError> {
            madeOnMain = ns::Dispatch::isMainThread();
            return request;
        },
        [&](const ns::HttpResponse& response) {
            answer = response;
            answeredOnMain = ns::Dispatch::isMainThread();
        });
    EXPECT_EQ(ns::HttpClient::underWay(), 1);
    ASSERT_TRUE(support::waitUntil([&] { return probed.load(); }));
    ASSERT_TRUE(startRoadRoundTrip());
    EXPECT_FALSE(madeOnMain);
    EXPECT_TRUE(ns::FirstFrame::isHeld());
    EXPECT_FALSE(answer);

    ns::FirstFrame::shown();
    ASSERT_TRUE(support::waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answeredOnMain);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, QByteArray("probed"));
    EXPECT_EQ(ns::HttpClient::underWay(), 0);
}

// Work that waits for the requests made on a worker runs once every one of them has had its
// completion, never before the first frame lets them go; with none under way it runs on a later
// turn, not inside the call.
TEST_F(RequestMadeOnWorker, WorkAfterThemWaitsForEveryCompletion) {
    std::atomic<int> made{0};
    QStringList order;
    ns::FirstFrame::hold();
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")})
        ns::HttpClient::sendMadeOnWorker(
            [&, request = probe()]() -> std::variant<ns::HttpRequest, ns::HttpError> {
                ++made;
                return request;
            },
            [&order, name](const ns::HttpResponse&) { order.push_back(name); });
    ns::HttpClient::afterMadeOnWorker([&] { order.push_back(QStringLiteral("after")); });
    ASSERT_TRUE(support::waitUntil([&] { return made.load() == 2; }));
    ASSERT_TRUE(startRoadRoundTrip());
    EXPECT_TRUE(order.empty());

    ns::FirstFrame::shown();
    ASSERT_TRUE(support::waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second"),
                                  QStringLiteral("after")}));

    bool ran = false;
    ns::HttpClient::afterMadeOnWorker([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(support::waitUntil([&] { return ran; }));
}

// What cannot be made is not sent: the error given in its place is the response's.
TEST_F(RequestMadeOnWorker, AnErrorInPlaceOfTheRequestIsTheResponsesAndNothingIsSent) {
    std::optional<ns::HttpResponse> answer;
    ns::HttpClient::sendMadeOnWorker(
        []() -> std::variant<ns::HttpRequest, ns::HttpError> {
            return ns::HttpError{QStringLiteral("PollmintErrorDomain"), -2000,
                                 QStringLiteral("请求无法加密，未发送。")};
        },
        [&](const ns::HttpResponse& response) { answer = response; });
    ASSERT_TRUE(support::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->code, -2000);
    EXPECT_EQ(answer->error->localizedDescription, QStringLiteral("请求无法加密，未发送。"));
    EXPECT_TRUE(sandbox().requests().isEmpty());
    EXPECT_EQ(ns::HttpClient::underWay(), 0);
}

// The start's connections are open before its requests are made, and the requests go over them,
// on either road a start's requests take (plain HTTP for an http server, the network module's
// thread for another): the server sees the connections come with nothing on them, then each
// request on one of them.
TEST(StartConnections, OpenedAheadAndUsedByTheRequestsThatFollow) {
    using Send = std::function<void(const ns::HttpRequest&, io::IoProvider::Completion)>;
    struct Road {
        const char* name;
        std::function<void(const QUrl&, int)> open;
        Send send;
    };
    const Road roads[] = {
        {"plain", [](const QUrl& root, int n) { io::seal()->openPlainConnections(root, n); },
         [](const ns::HttpRequest& r, io::IoProvider::Completion done) {
             io::seal()->sendPlain(r, std::move(done));
         }},
        {"network thread", [](const QUrl& root, int n) { io::io()->openConnections(root, n); },
         [](const ns::HttpRequest& r, io::IoProvider::Completion done) {
             io::io()->sendFromNetworkThread(r, std::move(done));
         }},
    };
    ASSERT_NE(io::seal(), nullptr);
    ASSERT_NE(io::io(), nullptr);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> accepted;
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                accepted.append(socket);
        });
        const QUrl root(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));

        road.open(root, 2);
        ASSERT_TRUE(support::waitUntil([&] { return accepted.size() == 2; }));

        std::vector<std::optional<ns::HttpResponse>> answers(2);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            ns::HttpRequest request;
            request.method = "GET";
            request.url = root.resolved(QUrl(QStringLiteral("r%1").arg(i)));
            road.send(request,
                      [&answers, i](const ns::HttpResponse& response) { answers[i] = response; });
        }
        // Each request arrives on a connection of its own, and is answered there.
        QSet<QByteArray> paths;
        QSet<QTcpSocket*> answered;
        ASSERT_TRUE(support::waitUntil([&] {
            for (QTcpSocket* socket : accepted) {
                if (answered.contains(socket) || !socket->canReadLine())
                    continue;
                answered.insert(socket);
                const QByteArray line = socket->readLine();
                paths.insert(line.split(' ').value(1));
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
                              "Connection: close\r\n\r\nok");
            }
            return paths.size() == 2;
        }));
        EXPECT_EQ(paths, (QSet<QByteArray>{"/r0", "/r1"}));
        ASSERT_TRUE(support::waitUntil([&] { return answers[0] && answers[1]; }));
        EXPECT_EQ(answers[0]->body, QByteArray("ok"));
        EXPECT_EQ(answers[1]->body, QByteArray("ok"));
        EXPECT_EQ(accepted.size(), 2);
    }
}

// A fresh process's first requests never have the main thread load the network module: a worker
// loads it (its root object lives there), and the requests go, and are answered, in their order.
TEST(HttpClientDeathTest, TheFirstRequestsWaitForAWorkerToLoadTheNetworkModule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a process of its own: nothing loaded yet
    EXPECT_EXIT(
        {
            ns::HttpRequest request;
            request.method = "GET";
            request.url = QUrl(QStringLiteral("http://127.0.0.1:9/")); // nothing listens
            request.timeoutMs = 5000;
            QStringList order;
            for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")})
                ns::HttpClient::send(
                    request, [&order, name](const ns::HttpResponse&) { order.push_back(name); });
            const bool answered = support::waitUntil([&] { return order.size() == 2; }, 10000);
            const auto* root = dynamic_cast<QObject*>(io::io());
            const bool offMain = root && root->thread() != QCoreApplication::instance()->thread();
            std::fprintf(stderr, "answered %d order %s off the main thread %d\n", answered,
                         qPrintable(order.join(u',')), offMain);
            std::_Exit(answered &&
                               order ==
                                   QStringList{QStringLiteral("first"), QStringLiteral("second")} &&
                               offMain
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
