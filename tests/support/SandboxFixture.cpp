#include "support/SandboxFixture.h"

#include "platform/foundation/HttpClient.h"
#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"
#include "platform/io/SealInterface.h"
#include "support/TestEnvironment.h"

#include <QObject>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {
constexpr const char* kHostVariables[][2] = {{"POLLMINT_SERVER_ROOT", ""},
                                             {"POLLMINT_STATIC_HOST", "static/"},
                                             {"POLLMINT_IMAGE_HOST", "image/"},
                                             {"POLLMINT_WEB_HOST", "web/"}};
} // namespace

void SandboxFixture::SetUp() {
    server_ = std::make_unique<sandbox::SandboxServer>(sandbox::SandboxServer::Options{
        QStringLiteral(POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem"), demoDataDir, 0});
    ASSERT_TRUE(server_->start());
    for (const auto& [name, suffix] : kHostVariables)
        qputenv(name, (server_->rootUrl() + QLatin1String(suffix)).toUtf8());
}

void SandboxFixture::TearDown() {
    for (const auto& [name, suffix] : kHostVariables)
        qunsetenv(name);
    server_->stop();
}

void SandboxFixture::serveAvatarPictures() {
    server_->addRoute("GET", QStringLiteral("/image/avatar/"), [](const sandbox::RecordedRequest&) {
        sandbox::Reply reply;
        reply.body = support::pngPicture(30);
        reply.contentType = "image/png";
        return reply;
    });
}

void SandboxFixture::scriptJson(const QString& action, const QJsonObject& body, int status,
                                const QByteArray& contentType, int delayMs) {
    sandbox::Reply reply = sandbox::Reply::json(body);
    reply.status = status;
    reply.contentType = contentType;
    reply.delayMs = delayMs;
    server_->script(action, std::move(reply));
}

std::optional<sandbox::RecordedRequest>
SandboxFixture::waitForRequest(const QString& action, int timeoutMs, std::source_location where) {
    if (!support::waitUntil([&] { return server_->requestCount(action) > 0; }, timeoutMs, where)) {
        std::fprintf(stderr, "  waited for a request of \"%s\"\n", qPrintable(action));
        return std::nullopt;
    }
    return server_->requestsFor(action).constLast();
}

bool SandboxFixture::roundTrip(int timeoutMs, std::source_location where) {
    bool answered = false;
    QObject context;
    ns::HttpRequest request;
    request.method = "GET";
    request.url = QUrl(server_->rootUrl() + QStringLiteral("sentinel"));
    ns::HttpClient::send(
        request, [&](const ns::HttpResponse&) { answered = true; }, &context);
    return support::waitUntil([&] { return answered; }, timeoutMs, where);
}

bool SandboxFixture::startRoadRoundTrip(int delayMs, int timeoutMs, std::source_location where) {
    server_->addRoute("GET", QStringLiteral("/late-sentinel"),
                      [delayMs](const sandbox::RecordedRequest&) {
                          sandbox::Reply reply;
                          reply.contentType = "text/plain";
                          reply.delayMs = delayMs;
                          return reply;
                      });
    io::SealProvider* module = io::seal();
    if (!module)
        return false;
    ns::HttpRequest request;
    request.method = "GET";
    request.url = QUrl(server_->rootUrl() + QStringLiteral("late-sentinel"));
    auto answered = std::make_shared<bool>(false);
    module->sendPlain(request, [answered](const ns::HttpResponse&) { *answered = true; });
    return support::waitUntil([&] { return *answered; }, timeoutMs, where);
}
