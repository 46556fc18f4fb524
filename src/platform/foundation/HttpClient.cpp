/*
 * Sends HTTP requests through the input/output module and counts those under way. While the first
 * frame is held, requests and their completions are put off through FirstFrame. Requests built on
 * the serial worker are known by number only off the main thread. Their completions, the numbers
 * in flight and the work waiting for them all stay in main-thread registries. When the last
 * waiting completion runs, the queued after-work is released behind the repaints. Failures
 * reported by the module keep their code, but their text is replaced.
 */
#include "platform/foundation/HttpClient.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringDecoder>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ns {

namespace {

// A failure the module reports carries its code only; the text is the platform's.
HttpResponse withErrorText(HttpResponse response) {
    if (response.error) {
        // errorWithCode builds a fresh error whose reachedServer is false, so the module's value
        // is carried over.
        const bool reachedServer = response.error->reachedServer;
        response.error = HttpClient::errorWithCode(response.error->code);
        response.error->reachedServer = reachedServer;
    }
    return response;
}

// The exchange of a request the module could not be loaded for.
HttpResponse unsent() {
    HttpResponse response;
    response.error = HttpClient::errorWithCode(HttpClient::Unknown);
    return response;
}

} // namespace

QString HttpResponse::bodyText() const {
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(body);
    QStringDecoder decoder(charset.constData());
    // An unknown charset falls back to UTF-8 rather than to an empty string.
    if (!decoder.isValid())
        return QString::fromUtf8(body);
    return decoder.decode(body);
}

HttpError HttpClient::errorWithCode(int code) {
    QString text;
    switch (code) {
    case TimedOut:
        text = QStringLiteral("请求超时。");
        break;
    case CannotFindHost:
        text = QStringLiteral("未能找到使用指定主机名的服务器。");
        break;
    case CannotConnectToHost:
        text = QStringLiteral("未能连接到服务器。");
        break;
    case NetworkConnectionLost:
        text = QStringLiteral("网络连接已中断。");
        break;
    case SecureConnectionFailed:
        text = QStringLiteral("发生了 SSL 错误，无法建立与该服务器的安全连接。");
        break;
    case BadURL:
        text = QStringLiteral("URL 无效。");
        break;
    case Cancelled:
        text = QStringLiteral("已取消");
        break;
    default:
        text = QStringLiteral("发生了未知错误。");
        break;
    }
    // An unlisted code keeps its own number but gets the generic text.
    return HttpError{QStringLiteral("NSURLErrorDomain"), code, text};
}

namespace {
// Touched only on the main thread, so it has no lock.
int requestsUnderWay = 0;
} // namespace

int HttpClient::underWay() {
    return requestsUnderWay;
}

void HttpClient::send(const HttpRequest& request, Completion completion, QObject* context) {
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    // The count rises at the call and falls in finish even when the completion is dropped, so
    // underWay() also covers requests whose context died.
    ++requestsUnderWay;
    auto finish = [guard, guarded, completion = std::move(completion)](const HttpResponse& r) {
        --requestsUnderWay;
        // A request given with no context always runs its completion. Only a context that was
        // given and then destroyed drops it.
        if (guarded && !guard)
            return;
        if (completion)
            completion(r);
    };
    // While the first frame is held, the request does not even reach the module loader.
    FirstFrame::afterShown([request, finish] {
        io::withIo([request, finish](io::IoProvider* module) {
            if (!module) {
                // Posted, so the completion never runs inside send() even when no module is
                // loaded.
                Dispatch::main([finish] { finish(unsent()); });
                return;
            }
            module->send(request, [finish](const HttpResponse& r) { finish(withErrorText(r)); });
        });
    });
}

namespace {

// The completions of requests made on a worker stay on the main thread: a worker and the
// network thread only ever hold their number.
std::unordered_map<quint64, HttpClient::Completion>& waitingForMade() {
    static std::unordered_map<quint64, HttpClient::Completion> waiting;
    return waiting;
}

// Work waiting for every request made on a worker to have had its completion.
std::vector<std::function<void()>>& afterMade() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

// The requests made on a worker whose response has not reached the main thread.
std::unordered_set<quint64>& madeInFlight() {
    static std::unordered_set<quint64> numbers;
    return numbers;
}

void releaseAfterMade() {
    for (auto& work : std::exchange(afterMade(), {}))
        Dispatch::mainAfterPaint(std::move(work));
}

void finishMade(quint64 number, const HttpResponse& response) {
    // reset() may already have dropped this number. The empty node then neither lowers the count
    // nor runs anything.
    auto waiting = waitingForMade().extract(number);
    if (waiting.empty())
        return;
    --requestsUnderWay;
    if (waiting.mapped())
        waiting.mapped()(response);
    // The last waiting completion lets the after-work go.
    if (waitingForMade().empty())
        releaseAfterMade();
}

} // namespace

void HttpClient::afterMadeOnWorker(std::function<void()> work) {
    afterMade().push_back(std::move(work));
    // With nothing waiting, the work is released at once, yet still through mainAfterPaint, on a
    // later turn.
    if (waitingForMade().empty())
        releaseAfterMade();
}

int HttpClient::madeAwaitingResponse() {
    return int(madeInFlight().size());
}

void HttpClient::reset() {
    madeInFlight().clear();
    // Only the requests made on a worker are taken off the count. Those from send() keep theirs.
    requestsUnderWay -= int(waitingForMade().size());
    waitingForMade().clear();
    afterMade().clear();
}

void HttpClient::sendMadeOnWorker(Make make, Completion completion) {
    static quint64 lastNumber = 0;
    // lastNumber is 0 only before the first request, so the exit cleanup is registered once.
    if (lastNumber == 0)
        qAddPostRoutine([] {
            waitingForMade().clear();
            afterMade().clear();
        });
    const quint64 number = ++lastNumber;
    ++requestsUnderWay;
    waitingForMade().emplace(number, std::move(completion));
    madeInFlight().insert(number);
    // On the main thread, the response waits for the first frame like the start's other work.
    auto arrive = [number](const HttpResponse& response) {
        // The number leaves the in-flight set on arrival, before waiting for the frame. That is
        // why madeAwaitingResponse() leaves out a response that is already waiting there.
        madeInFlight().erase(number);
        FirstFrame::afterShown([number, response] { finishMade(number, response); });
    };
    // Each make runs on the serial worker, in the order given.
    Dispatch::serial([make = std::move(make), arrive] {
        auto made = make();
        if (const auto* error = std::get_if<HttpError>(&made)) {
            HttpResponse response;
            response.error = *error;
            // arrive uses main-thread registries, so a make error is posted there first.
            Dispatch::main([arrive, response] { arrive(response); });
            return;
        }
        if (io::IoProvider* module = io::io()) {
            module->send(std::get<HttpRequest>(made),
                         [arrive](const HttpResponse& r) { arrive(withErrorText(r)); });
            return;
        }
        Dispatch::main([arrive] { arrive(unsent()); });
    });
}

HttpResponse HttpClient::sendBlocking(const HttpRequest& request) {
    // Blocking the main thread here is asserted against.
    Q_ASSERT(!Dispatch::isMainThread());
    io::IoProvider* module = io::io();
    return module ? withErrorText(module->sendBlocking(request)) : unsent();
}

} // namespace ns
