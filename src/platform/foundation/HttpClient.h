#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <variant>

namespace ns {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "POST";
    QUrl url;
    QByteArray body;
    HttpHeaders headers;
    // The names of headers that are credentials for the request's own origin, besides
    // Authorization and Cookie: a redirect to another origin goes without them.
    QList<QByteArray> credentialHeaders;
    // The whole exchange ends by then, however the peer answers (a byte at a time included).
    int timeoutMs = 60000;
    // An upload, whose time grows with its body: the timeout then bounds each silence of the
    // exchange (no byte either way for that long), not the whole of it.
    bool timeoutOnSilenceOnly = false;
};

// A failure of the exchange, with the text shown to the member.
struct HttpError {
    QString domain;
    int code = 0;
    QString localizedDescription;
    // The whole request was written before the exchange failed, or the server answered: the
    // server may have taken it. False when nothing of it can have been taken (no connection, a
    // request cut short, a request that could not be made).
    bool reachedServer = false;
};

struct HttpResponse {
    int status = 0;
    QByteArray mimeType; // the content type without parameters, lower case
    QByteArray charset;  // from the content type, lower case; empty when none is declared
    HttpHeaders headers;
    QByteArray body;
    std::optional<HttpError> error; // set when the exchange itself failed

    // The first header of that name, in any case. Inline, like takeContentType(): the network
    // modules, which link nothing of the program, read and fill responses with them.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    // Sets the mime type and the character set from a Content-Type value.
    void takeContentType(const QByteArray& contentType) {
        const QList<QByteArray> parts = contentType.split(';');
        mimeType = parts.value(0).trimmed().toLower();
        charset.clear();
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray part = parts.at(i).trimmed();
            if (part.toLower().startsWith("charset="))
                charset = part.mid(8).trimmed().toLower().replace("\"", "");
        }
    }
    // The body decoded in the declared character set (UTF-8 when none is declared).
    QString bodyText() const;
};

// HTTP/1.1 over the input/output module's own client (Boost.Asio on the module's network thread,
// Boost.Beast's parser, TLS by OpenSSL), the one road of every request, http or https. Its rules:
// - Each reply reaches its caller as it comes: the transport promises no order between requests,
//   so a request that must reach the server after another is given once the other's completion
//   has run. A completion, and all it captured, is destroyed on the thread that gave the request.
// - An exchange ends within its request's timeout as a whole, the wait for a connection included;
//   an upload (timeoutOnSilenceOnly) within each silence while its body is written, then its
//   answer within the timeout as a whole.
// - A failure says whether the server may have taken the request (HttpError::reachedServer).
//   An answer whose head passes 64 KiB, whose body (decoded too) passes kMaxAnswerBytes, that is
//   malformed or in an encoding not asked for, ends in BadServerResponse; a 3xx, 4xx or 5xx
//   that is not followed is an answer.
// - Requests go fresh (no cache) and ask for gzip, which is decoded. A header name or value with
//   CR, LF or NUL fails the request before anything is sent. Interim answers but 101 are skipped,
//   a few at most.
// - Redirects: GET and HEAD follow 301, 302 and 303; any other method ends with that answer, so a
//   request with a body is never sent again as another. 307 and 308 keep the method and body.
//   Never from https to http; to another origin without the caller's credentials
//   (Authorization, a Cookie it gave, HttpRequest::credentialHeaders).
// - Cookies are kept for the process (a Cookie the caller gives replaces them for its request).
//   https verifies the peer and its name against the system's authorities.
// - Connections are kept and reused while open with nothing to read, at most six to a server;
//   a request is written again only when its kept connection closed with no byte back right
//   after the write.
// - The application's going ends every exchange under way at once, their completions dropped
//   and blocking callers released.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // Main thread. The completion runs later on the main thread, never inside the call; it is
    // dropped when `context` is destroyed first. The main thread never waits for the network
    // module's load (io::withIo).
    static void send(const HttpRequest& request, Completion completion, QObject* context = nullptr);
    // A request whose making the main thread should not wait for (a start's sealed requests,
    // while the main thread builds the first screen). Main thread; counted by underWay() from
    // the call. `make` runs on a worker after every `make` given before it, and ends there: it
    // holds only what making the request takes. The exchange of the request it makes starts
    // at once on the network module's own thread, which the start loads while the seal module
    // seals. An error it gives instead is the response's.
    // The completion stays on the main thread and runs there later, once the first frame is
    // shown (FirstFrame); it is dropped when the application goes first.
    using Make = std::function<std::variant<HttpRequest, HttpError>()>;
    static void sendMadeOnWorker(Make make, Completion completion);
    // Main thread. Runs `work` once every request made on a worker so far has had its
    // completion (a start's sealed requests), behind the repaint those completions asked for
    // (Dispatch::mainAfterPaint); with none under way, on a later turn all the same.
    static void afterMadeOnWorker(std::function<void()> work);
    // Drops the completions of the requests made on a worker, their count and the work waiting
    // for them: what a start sent never reaches the next one (a fresh process, for tests).
    static void reset();
    // For worker threads: blocks the calling thread until the exchange ends. Never call it on
    // the main thread.
    static HttpResponse sendBlocking(const HttpRequest& request);
    // Main thread: how many requests of `send` have no completion yet.
    static int underWay();
    // Main thread: how many requests made on a worker have no response on the main thread yet
    // (one there may still wait for the first frame).
    static int madeAwaitingResponse();

    static HttpError errorWithCode(int code);
    // The largest answer body taken: the service's largest answer (a topic's 10,000 replies,
    // about 6 MiB) five times over; a larger one fails with BadServerResponse.
    static constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;
    // Platform-style error codes.
    enum : int {
        Unknown = -1,
        Cancelled = -999,
        BadURL = -1000,
        TimedOut = -1001,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        BadServerResponse = -1011,
        SecureConnectionFailed = -1200,
    };
};

} // namespace ns
