#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"

#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QMap>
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
    ASSERT_TRUE(startRepliesIn());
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
    ASSERT_TRUE(startRepliesIn());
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

// The start's connections are opened before its requests are made, and the requests take them:
// the server sees a connection come with nothing on it, then the requests, one on it, and no
// more connections than were asked for.
TEST(StartConnections, OpenedAheadAndUsedByTheRequestsThatFollow) {
    io::IoProvider* module = io::io();
    ASSERT_NE(module, nullptr);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> accepted;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection())
            accepted.append(socket);
    });
    const QUrl root(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));

    module->openConnections(root, 2);
    ASSERT_TRUE(support::waitUntil([&] { return !accepted.isEmpty(); }));
    const QList<QTcpSocket*> opened = accepted;

    std::vector<std::optional<ns::HttpResponse>> answers(2);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ns::HttpRequest request;
        request.method = "GET";
        request.url = root.resolved(QUrl(QStringLiteral("r%1").arg(i)));
        module->send(request,
                     [&answers, i](const ns::HttpResponse& response) { answers[i] = response; });
    }
    // Each request arrives on a connection of its own, and is answered there.
    QMap<QByteArray, QTcpSocket*> carried;
    ASSERT_TRUE(support::waitUntil([&] {
        for (QTcpSocket* socket : accepted) {
            if (carried.values().contains(socket) || !socket->canReadLine())
                continue;
            carried.insert(socket->readLine().split(' ').value(1), socket);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
                          "Connection: close\r\n\r\nok");
        }
        return carried.size() == 2;
    }));
    EXPECT_EQ(carried.keys(), (QList<QByteArray>{"/r0", "/r1"}));
    EXPECT_TRUE(carried.values().contains(opened.first()));
    EXPECT_LE(accepted.size(), 2);
    ASSERT_TRUE(support::waitUntil([&] { return answers[0] && answers[1]; }));
    EXPECT_EQ(answers[0]->body, QByteArray("ok"));
    EXPECT_EQ(answers[1]->body, QByteArray("ok"));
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

// A block given while the network module loads, by a block that waited for it too, runs after
// the blocks that were waiting, in the order they were all given.
TEST(HttpClientDeathTest, ABlockGivenByAWaitingBlockRunsAfterTheOthersWaiting) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a process of its own: nothing loaded yet
    EXPECT_EXIT(
        {
            QStringList order;
            io::withIo([&order](io::IoProvider*) {
                order.push_back(QStringLiteral("first"));
                io::withIo(
                    [&order](io::IoProvider*) { order.push_back(QStringLiteral("nested")); });
            });
            io::withIo([&order](io::IoProvider*) { order.push_back(QStringLiteral("second")); });
            const bool ran = support::waitUntil([&] { return order.size() == 3; }, 10000);
            std::fprintf(stderr, "ran %d order %s\n", ran, qPrintable(order.join(u',')));
            std::_Exit(ran && order == QStringList{QStringLiteral("first"),
                                                   QStringLiteral("second"),
                                                   QStringLiteral("nested")}
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
