/*
 * Gives each test its own sandbox server and points the app's host environment variables at it,
 * then offers helpers that script replies, serve avatar pictures and wait on the sandbox's records
 * or on the app's HTTP client. `SetUp` must have run before any helper, since each one uses
 * `server_`. `TearDown` unsets the variables before stopping the server.
 */
#include "support/SandboxFixture.h"

#include "platform/foundation/HttpClient.h"
#include "support/TestEnvironment.h"

#include <QObject>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {
// Each pair is a variable name and a suffix added to the server's root URL. The server root takes
// the root unchanged, and the image host gets root + "image/".
constexpr const char* kHostVariables[][2] = {{"POLLMINT_SERVER_ROOT", ""},
                                             {"POLLMINT_STATIC_HOST", "static/"},
                                             {"POLLMINT_IMAGE_HOST", "image/"},
                                             {"POLLMINT_WEB_HOST", "web/"}};
} // namespace

void SandboxFixture::SetUp() {
    server_ = std::make_unique<sandbox::SandboxServer>(sandbox::SandboxServer::Options{
        QStringLiteral(POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem"), demoDataDir, 0});
    // A fatal failure here returns before any variable is set, and googletest then skips the test
    // body.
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
    // Every GET the route matches gets the same picture, whatever the request holds.
    server_->addRoute("GET", QStringLiteral("/image/avatar/"), [](const sandbox::RecordedRequest&) {
        sandbox::Reply reply;
        reply.body = support::pngPicture(30);
        reply.contentType = "image/png";
        return reply;
    });
}

void SandboxFixture::scriptJson(const QString& action, const QJsonObject& body, int status,
                                const QByteArray& contentType, int delayMs) {
    // `status`, `contentType` and `delayMs` overwrite what `Reply::json` set, so the defaults from
    // the header apply unless the caller passes others.
    sandbox::Reply reply = sandbox::Reply::json(body);
    reply.status = status;
    reply.contentType = contentType;
    reply.delayMs = delayMs;
    server_->script(action, std::move(reply));
}

std::optional<sandbox::RecordedRequest>
SandboxFixture::waitForRequest(const QString& action, int timeoutMs, std::source_location where) {
    // On a timeout the action's name goes to stderr, so the log shows what was awaited.
    if (!support::waitUntil([&] { return server_->requestCount(action) > 0; }, timeoutMs, where)) {
        std::fprintf(stderr, "  waited for a request of \"%s\"\n", qPrintable(action));
        return std::nullopt;
    }
    // The record is read again after the wait; if it has been emptied in between, this is reported
    // separately.
    const auto found = server_->requestsFor(action);
    if (found.isEmpty()) {
        std::fprintf(stderr, "  the record no longer holds a request of \"%s\"\n",
                     qPrintable(action));
        return std::nullopt;
    }
    // The newest of several matching requests is returned.
    return found.constLast();
}

bool SandboxFixture::roundTrip(int timeoutMs, std::source_location where) {
    bool answered = false;
    // Lives until the method returns and is handed to `send` along with the callback, which sets
    // `answered` on this stack frame.
    QObject context;
    ns::HttpRequest request;
    request.method = "GET";
    request.url = QUrl(server_->rootUrl() + QStringLiteral("sentinel"));
    ns::HttpClient::send(
        request, [&](const ns::HttpResponse&) { answered = true; }, &context);
    // The transport keeps no order: what was sent before is in once it has been answered too.
    return support::waitUntil([&] { return answered && ns::HttpClient::underWay() == 0; },
                              timeoutMs, where);
}

// Polls until the client reports nothing made still awaiting its response.
bool SandboxFixture::startRepliesIn(int timeoutMs, std::source_location where) {
    return support::waitUntil([] { return ns::HttpClient::madeAwaitingResponse() == 0; }, timeoutMs,
                              where);
}
