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
    int timeoutMs = 60000;
};

// A failure of the exchange, with the text shown to the member.
struct HttpError {
    QString domain;
    int code = 0;
    QString localizedDescription;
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

// HTTP over Qt's network stack (the input/output module). Every request is sent fresh (no
// cache); cookies are kept for the process; https verifies certificates. The start's requests
// to an http server go over the seal module's plain exchanges instead (sendMadeOnWorker).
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
    // at once: for an http address on a thread of the seal module (plain HTTP: no cookies, no
    // redirects), which the start loads first; otherwise on the network module's own thread.
    // An error it gives instead is the response's.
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

    static HttpError errorWithCode(int code);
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
