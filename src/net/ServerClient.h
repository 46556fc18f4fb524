#pragma once

#include "net/ServerReply.h"
#include "platform/foundation/HttpClient.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

// One exchange with the application server in its wire form: a POST of the envelope as the raw
// UTF-8 body with the form content type, 60-s time-out, the client's language and agent
// headers; a reply is taken only with a 2xx status, the content type "text/html" and a JSON
// object as body whose code is readable (ServerReply::fromJson). Everything else is a transport
// failure, a garbled code as a body that is not JSON. Callbacks run later on the main
// thread. Only the send call posts with it (PMHttpTool::send).
class ServerClient {
public:
    using Success = std::function<void(const ServerReply&)>;
    using Failure = std::function<void(const ns::HttpError&)>;

    // The member-facing error of a reply that was refused; nothing when it is acceptable.
    static std::optional<ns::HttpError> validate(const ns::HttpResponse& response);
    // The reply of an acceptable response, or the error that refuses it.
    static std::variant<ServerReply, ns::HttpError> read(const ns::HttpResponse& response);
    static ns::HttpRequest request(const QString& url, const QString& envelope);
    // The error of a request that could not be sealed (no key, a failing cipher).
    static ns::HttpError sealingError();

    // 60 s; tests shorten it for every client made afterwards.
    static void setDefaultTimeoutMs(int ms);
    static int defaultTimeoutMs();

    int timeoutMs = defaultTimeoutMs();

private:
    // The send call (PMHttpTool::send) is the one road to the server: nothing else posts.
    friend class PMHttpTool;
    // Dropped when `context` dies before the reply arrives.
    void POST(const QString& url, const QString& envelope, Success success, Failure failure,
              QObject* context = nullptr) const;
    // The same exchange with its envelope sealed on a worker (HttpClient::sendMadeOnWorker):
    // `seal` runs there and holds only what sealing takes; when it gives nothing, the failure
    // is the sealing error.
    using Seal = std::function<std::optional<QString>()>;
    void POSTSealedOnWorker(const QString& url, Seal seal, Success success, Failure failure) const;
    // What reads a response and tells `success` or `failure`.
    static ns::HttpClient::Completion settle(Success success, Failure failure);
};
