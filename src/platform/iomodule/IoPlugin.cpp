#include "platform/iomodule/IoPlugin.h"

#include "platform/foundation/MainThreadCall.h"
#include "platform/iomodule/HttpNetwork.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace iomodule {

namespace {

ns::HttpResponse failure(int code) {
    ns::HttpResponse response;
    response.error = ns::HttpError{QString(), code, QString()};
    return response;
}

// The exchange's `done` for a completion of the main thread: the completion is moved into the
// call posted there, so the network thread never holds the last of it, whichever thread runs
// first. `answer` turns the response into the completion's call.
template <class Completion, class Answer>
HttpNetwork::Done onMainWith(Completion completion, Answer answer) {
    return [completion = std::move(completion),
            answer = std::move(answer)](const ns::HttpResponse& response) mutable {
        ns::callOnMainThread([completion = std::move(completion), answer, response] {
            answer(completion, response);
        });
    };
}

// What a blocking caller waits for: the exchange's response, or the network's end, which drops
// the exchange's completion (and with it the last hold on this one) unrun.
class Outcome {
public:
    struct Hold {
        std::shared_ptr<Outcome> outcome;
        ~Hold() {
            std::lock_guard lock(outcome->mutex_);
            outcome->held_ = false;
            outcome->changed_.notify_all();
        }
    };

    void give(const ns::HttpResponse& response) {
        std::lock_guard lock(mutex_);
        response_ = response;
        changed_.notify_all();
    }

    ns::HttpResponse wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return response_ || !held_; });
        return response_ ? *response_ : failure(ns::HttpClient::Cancelled);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<ns::HttpResponse> response_;
    bool held_ = true;
};

} // namespace

void IoPlugin::send(const ns::HttpRequest& request, Completion done) {
    HttpNetwork::start(request, {},
                       onMainWith(std::move(done),
                                  [](const Completion& completion,
                                     const ns::HttpResponse& response) { completion(response); }));
}

void IoPlugin::openConnections(const QUrl& server, int connections) {
    HttpNetwork::open(server, connections);
}

ns::HttpResponse IoPlugin::sendBlocking(const ns::HttpRequest& request) {
    auto outcome = std::make_shared<Outcome>();
    auto hold = std::make_shared<Outcome::Hold>();
    hold->outcome = outcome;
    if (!HttpNetwork::start(request, {}, [hold = std::move(hold)](const ns::HttpResponse& r) {
            hold->outcome->give(r);
        }))
        return failure(ns::HttpClient::Cancelled);
    return outcome->wait();
}

void IoPlugin::fetch(const QUrl& url, int timeoutMs, qint64 maxBytes, int maxRedirects,
                     std::function<void(std::optional<QByteArray>)> done) {
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = timeoutMs;
    const ExchangeRules rules{maxRedirects, std::min(maxBytes, ns::HttpClient::kMaxAnswerBytes)};
    using Completion = std::function<void(std::optional<QByteArray>)>;
    HttpNetwork::start(request, rules,
                       onMainWith(std::move(done), [](const Completion& completion,
                                                      const ns::HttpResponse& response) {
                           if (response.error || response.status < 200 || response.status > 299)
                               completion(std::nullopt);
                           else
                               completion(response.body);
                       }));
}

void IoPlugin::useCookieStore(std::function<io::CookieStore*()> load) {
    HttpNetwork::useCookieStore(std::move(load));
}

} // namespace iomodule
