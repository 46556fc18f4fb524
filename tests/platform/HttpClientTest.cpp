#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"

#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <atomic>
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
    ASSERT_TRUE(networkThreadRoundTrip());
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
