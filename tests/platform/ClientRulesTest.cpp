#include "platform/foundation/HttpClient.h"
#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"

#include "support/HostilePeer.h"
#include "support/OneProcessor.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

namespace {

using support::expectEachEnds;
using support::HostilePeer;
using support::kHead;
using support::post;
using support::sendBoth;
using Connection = HostilePeer::Connection;

// A whole answer of `body`, its connection kept.
std::string answerOf(const std::string& body) {
    return kHead + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A whole answer of `body` on a connection the peer closes after it.
std::string closingAnswerOf(const std::string& body) {
    return kHead + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The requests a peer took, from its connections' threads.
class Requests {
public:
    void add(std::string request) {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    std::vector<std::string> all() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// Serves each connection one request: records it, answers it with `answerFor(request)` and
// closes.
HostilePeer::Serve recordingEach(Requests& seen,
                                 std::function<std::string(const std::string&)> answerFor) {
    return [&seen, answerFor = std::move(answerFor)](Connection& c) {
        const std::string request = c.readWholeRequest();
        if (request.empty())
            return;
        seen.add(request);
        c.write(answerFor(request));
    };
}

// One request given to ns::HttpClient::send; its response as it comes. Shared with the
// completion, which may come after the test has given up on it.
struct Answer {
    std::optional<ns::HttpResponse> response;
};

std::shared_ptr<Answer> sendOne(const ns::HttpRequest& request) {
    auto answer = std::make_shared<Answer>();
    ns::HttpClient::send(
        request, [answer](const ns::HttpResponse& response) { answer->response = response; });
    return answer;
}

ns::HttpRequest get(const QUrl& url) {
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = 20000;
    return request;
}

// `plain` in the gzip format, as a server compresses an answer.
std::string gzip(const std::string& plain) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        ADD_FAILURE() << "no deflate stream";
        return {};
    }
    std::string packed(deflateBound(&stream, uLong(plain.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        ADD_FAILURE() << "the deflate stream did not end";
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

} // namespace

// A post answered 301, 302 or 303 ends with that answer: the server took the post, and a GET
// sent in its place would be a request nobody gave, whose answer would pass for the post's. A
// 307 or 308 sends the post again where it points, body and all.
TEST(ClientRules, APostIsFollowedOnlyByARedirectThatKeepsItsMethod) {
    struct Case {
        int status;
        bool followed;
    };
    for (const Case row :
         {Case{301, false}, Case{302, false}, Case{303, false}, Case{307, true}, Case{308, true}}) {
        SCOPED_TRACE(row.status);
        Requests seen;
        HostilePeer peer(recordingEach(seen, [&](const std::string& request) {
            if (request.find(" /moved ") != std::string::npos)
                return closingAnswerOf("followed");
            return "HTTP/1.1 " + std::to_string(row.status) +
                   " Moved\r\nLocation: /moved\r\nContent-Length: 5\r\nConnection: close\r\n\r\n"
                   "moved";
        }));
        const auto answer = sendOne(post(peer.url(), 10000));
        ASSERT_TRUE(support::waitUntil([&] { return answer->response.has_value(); }, 15000));
        ASSERT_FALSE(answer->response->error) << answer->response->error->code;
        const std::vector<std::string> requests = seen.all();
        if (!row.followed) {
            EXPECT_EQ(answer->response->status, row.status);
            EXPECT_EQ(requests.size(), 1u);
            continue;
        }
        EXPECT_EQ(answer->response->status, 200);
        EXPECT_EQ(answer->response->body, QByteArray("followed"));
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].rfind("POST /moved ", 0), 0u) << requests[1];
        EXPECT_TRUE(requests[1].ends_with("\r\n\r\nenvelope")) << requests[1];
    }
}

// The caller's credentials are for the server it named: a redirect to another origin (another
// port is another) goes there without the Authorization and the Cookie the caller gave.
TEST(ClientRules, ARedirectToAnotherOriginCarriesNoCredentialsThere) {
    struct Case {
        QByteArray method;
        int status;
    };
    for (const Case& row : {Case{"GET", 301}, Case{"GET", 302}, Case{"GET", 303}, Case{"POST", 307},
                            Case{"POST", 308}}) {
        SCOPED_TRACE(row.method.toStdString() + " " + std::to_string(row.status));
        Requests there;
        HostilePeer other(
            recordingEach(there, [](const std::string&) { return closingAnswerOf("there"); }));
        const std::string location = other.url(QStringLiteral("landing")).toString().toStdString();
        Requests here;
        HostilePeer first(recordingEach(here, [&](const std::string&) {
            return "HTTP/1.1 " + std::to_string(row.status) + " Moved\r\nLocation: " + location +
                   "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }));
        ns::HttpRequest request = row.method == "GET" ? get(first.url()) : post(first.url(), 10000);
        request.headers.append({QByteArray("Authorization"), QByteArray("Bearer secret-token")});
        request.headers.append({QByteArray("Cookie"), QByteArray("caller=secret-cookie")});
        const auto answer = sendOne(request);
        ASSERT_TRUE(support::waitUntil([&] { return answer->response.has_value(); }, 15000));
        ASSERT_FALSE(answer->response->error) << answer->response->error->code;
        EXPECT_EQ(answer->response->body, QByteArray("there"));
        const std::vector<std::string> requests = there.all();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].find("secret-token"), std::string::npos) << requests[0];
        EXPECT_EQ(requests[0].find("secret-cookie"), std::string::npos) << requests[0];
    }
}

// Bytes that come on an idle kept connection answer no request: the connection is closed, not
// given to the next request, which gets its own server's answer to it.
TEST(ClientRules, BytesThatComeLateOnAnIdleConnectionAnswerNoRequest) {
    struct Case {
        const char* what;
        std::string late; // written 300 ms after the first answer, on its connection
    };
    const std::vector<Case> cases = {
        {"a whole answer", answerOf("INJECTED")},
        {"a stray line", "stray\r\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        std::atomic<int> connections{0};
        std::atomic<bool> lateWritten{false};
        HostilePeer peer([&](Connection& c) {
            const bool first = connections++ == 0;
            if (c.readRequest().empty())
                return;
            if (first) {
                c.write(answerOf("first"));
                c.pause(300);
                c.write(row.late);
                lateWritten = true;
                if (c.readRequest().empty())
                    return;
            }
            c.write(closingAnswerOf("second"));
        });
        const auto first = sendOne(get(peer.url()));
        ASSERT_TRUE(support::waitUntil([&] { return first->response.has_value(); }));
        EXPECT_EQ(first->response->body, QByteArray("first"));
        ASSERT_TRUE(support::waitUntil([&] { return lateWritten.load(); }));
        const auto second = sendOne(get(peer.url()));
        ASSERT_TRUE(support::waitUntil([&] { return second->response.has_value(); }, 15000));
        EXPECT_FALSE(second->response->error) << second->response->error->code;
        EXPECT_EQ(second->response->body, QByteArray("second"));
    }
}

// An interim answer before the final one (an early hint, a server still processing) is passed
// over: the exchange is answered with the final answer, on either entry point.
TEST(ClientRules, AnInterimAnswerBeforeTheFinalOneIsPassedOver) {
    // The final answer closes its connection: the two entry points' requests never share one.
    const auto interimThenHello = [](std::string interim) {
        return [interim = std::move(interim)](Connection& c) {
            c.readRequest();
            c.write(interim + closingAnswerOf("hello"));
        };
    };
    expectEachEnds({
        {"an early hint (103)",
         interimThenHello("HTTP/1.1 103 Early Hints\r\nLink: </app.css>; rel=preload\r\n\r\n"), 0},
        {"a processing answer (102)", interimThenHello("HTTP/1.1 102 Processing\r\n\r\n"), 0},
    });
}

// A burst of requests to one server shares a few connections: the server never holds more than
// six of this client's at once, and every request is answered.
TEST(ClientRules, ABurstOfRequestsToOneServerHoldsAtMostSixConnections) {
    std::atomic<int> open{0};
    std::atomic<int> most{0};
    HostilePeer peer([&](Connection& c) {
        const int now = ++open;
        for (int seen = most; seen < now && !most.compare_exchange_weak(seen, now);) {
        }
        // Each answer takes a moment, so the connections of the burst overlap.
        while (!c.readRequest().empty() && c.pause(100) && c.write(answerOf("ok"))) {
        }
        --open;
    });
    std::vector<std::shared_ptr<Answer>> answers;
    for (int i = 0; i < 30; ++i)
        answers.push_back(sendOne(get(peer.url(QStringLiteral("r%1").arg(i)))));
    ASSERT_TRUE(support::waitUntil(
        [&] {
            return std::all_of(answers.begin(), answers.end(),
                               [](const auto& a) { return a->response.has_value(); });
        },
        20000));
    for (const auto& answer : answers) {
        EXPECT_FALSE(answer->response->error) << answer->response->error->code;
        EXPECT_EQ(answer->response->body, QByteArray("ok"));
    }
    std::printf("  at most %d connections at once\n", most.load());
    EXPECT_LE(most, 6);
}

// A header whose name or value holds a line break or a NUL would end the header early and add
// lines of its own to the request: such a request fails, and nothing of it reaches the server.
TEST(ClientRules, AHeaderWithALineBreakOrANulFailsAndNothingIsSent) {
    struct Case {
        const char* what;
        QByteArray name;
        QByteArray value;
    };
    const std::vector<Case> cases = {
        {"CR LF in a value", "X-Note", "a\r\nX-Injected: 1"},
        {"a lone LF in a value", "X-Note", "a\nX-Injected: 1"},
        {"a lone CR in a value", "X-Note", "a\rX-Injected: 1"},
        {"a NUL in a value", "X-Note", QByteArray("a\0X-Injected: 1", 15)},
        {"CR LF in a name", "X-Injected: 1\r\nX-Note", "a"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        Requests seen;
        HostilePeer peer(
            recordingEach(seen, [](const std::string&) { return closingAnswerOf("hello"); }));
        ns::HttpRequest request = get(peer.url());
        request.headers.append({row.name, row.value});
        const auto answer = sendOne(request);
        ASSERT_TRUE(support::waitUntil([&] { return answer->response.has_value(); }, 15000));
        EXPECT_TRUE(answer->response->error) << answer->response->status;
        const std::vector<std::string> requests = seen.all();
        EXPECT_TRUE(requests.empty()) << requests.front();
    }
}

// An upload's timeout bounds each silence while its body goes; once the body is written, the
// answer has that timeout as a whole: one dripped a byte every half timeout fails in time.
TEST(ClientRules, AnUploadsAnswerHasItsTimeoutAsAWholeOnceTheBodyIsWritten) {
    constexpr int kNominalTimeoutMs = 1000;
    constexpr int kNominalMarginMs = 1000;
    const int timeoutMs = support::scaledMs(kNominalTimeoutMs);
    const int marginMs = support::scaledMs(kNominalMarginMs);
    HostilePeer peer([&](Connection& c) {
        c.readWholeRequest();
        c.write(kHead + "Content-Length: 1000\r\n\r\n");
        while (c.pause(timeoutMs / 2) && c.write("x")) {
        }
    });
    ns::HttpRequest request = post(peer.url(), timeoutMs);
    request.body = QByteArray(64 * 1024, 'u');
    request.timeoutOnSilenceOnly = true;
    const auto outcomes = sendBoth(request);
    // waitUntil stretches its nominal time as scaledMs does.
    ASSERT_TRUE(support::waitUntil([&] { return outcomes->sent && outcomes->made; },
                                   kNominalTimeoutMs + kNominalMarginMs));
    for (const auto* outcome : {&outcomes->sent, &outcomes->made}) {
        ASSERT_TRUE((*outcome)->error) << (*outcome)->status;
        EXPECT_EQ((*outcome)->error->code, ns::HttpClient::TimedOut);
    }
    EXPECT_LE(outcomes->sentMs, timeoutMs + marginMs);
    EXPECT_LE(outcomes->madeMs, timeoutMs + marginMs);
}

// The client asks for gzip and gives its caller the answer decoded.
TEST(ClientRules, AGzipAnswerIsAskedForAndDeliveredDecoded) {
    const std::string plain = R"({"code":1,"txt":"已压缩的回答","data":[1,2,3,4,5,6,7,8,9]})";
    Requests seen;
    HostilePeer peer(recordingEach(seen, [&](const std::string&) {
        const std::string packed = gzip(plain);
        return kHead +
               "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(packed.size()) +
               "\r\nConnection: close\r\n\r\n" + packed;
    }));
    const auto outcomes = sendBoth(post(peer.url(), 10000));
    ASSERT_TRUE(support::waitUntil([&] { return outcomes->sent && outcomes->made; }, 15000));
    for (const auto* outcome : {&outcomes->sent, &outcomes->made}) {
        ASSERT_FALSE((*outcome)->error) << (*outcome)->error->code;
        EXPECT_EQ((*outcome)->status, 200);
        EXPECT_EQ((*outcome)->body, QByteArray::fromStdString(plain));
    }
    const std::vector<std::string> requests = seen.all();
    ASSERT_EQ(requests.size(), 2u);
    for (const std::string& request : requests) {
        const std::string head = lower(request.substr(0, request.find("\r\n\r\n")));
        const std::size_t field = head.find("\r\naccept-encoding:");
        ASSERT_NE(field, std::string::npos) << request;
        const std::string line = head.substr(field + 2, head.find("\r\n", field + 2) - field - 2);
        EXPECT_NE(line.find("gzip"), std::string::npos) << line;
    }
}

// A compressed answer is bounded as it inflates, and an encoding the client never asked for is
// no answer it can read: each fails as a bad answer, the process growing by a bounded amount.
TEST(ClientRules, AnAnswerPastTheLimitOnceInflatedOrInAnEncodingNotAskedForFails) {
    // Zeros past the largest answer, compressed to a few dozen KiB.
    const std::string bomb =
        gzip(std::string(std::size_t(ns::HttpClient::kMaxAnswerBytes + 8 * 1024 * 1024), '\0'));
    std::printf("  the gzip body: %zu KiB\n", bomb.size() / 1024);
    // Each answer closes its connection: the two entry points' requests never share one.
    const auto encoded = [](std::string encoding, std::string body) {
        return [encoding = std::move(encoding), body = std::move(body)](Connection& c) {
            c.readRequest();
            c.write(kHead + "Content-Encoding: " + encoding + "\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        };
    };
    expectEachEnds({
        {"a gzip body that inflates past the limit", encoded("gzip", bomb),
         ns::HttpClient::BadServerResponse},
        {"an encoding not asked for (br)", encoded("br", "hello"),
         ns::HttpClient::BadServerResponse},
    });
}

namespace {

// Where the completions given to one road were destroyed, and how many were answered.
struct Tally {
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> onMain{0};
    std::atomic<int> elsewhere{0};
    int given = 0;
    int answered = 0;
    int destroyed() const { return onMain + elsewhere; }
};

// The completions of a wave still to run, and the loop that ends once none is left.
struct Wave {
    QPointer<QEventLoop> loop;
    int left = 0;
};

// Held by a completion: its destructor runs with the completion's last copy, and records the
// thread it runs on.
class Probe {
public:
    Probe(std::shared_ptr<Tally> tally, std::shared_ptr<Wave> wave)
        : tally_(std::move(tally)), wave_(std::move(wave)) {}
    ~Probe() {
        if (std::this_thread::get_id() == tally_->mainThread)
            ++tally_->onMain;
        else
            ++tally_->elsewhere;
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Main thread: the completion ran.
    void ran(bool answered) {
        if (answered)
            ++tally_->answered;
        if (--wave_->left == 0 && wave_->loop)
            wave_->loop->quit();
    }

private:
    std::shared_ptr<Tally> tally_;
    std::shared_ptr<Wave> wave_;
};

class CompletionThreads : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        sandbox().addRoute("GET", QStringLiteral("/at-once"), [](const sandbox::RecordedRequest&) {
            sandbox::Reply reply;
            reply.body = "ok";
            reply.contentType = "text/plain";
            return reply;
        });
    }
    QUrl atOnce() const {
        return QUrl(const_cast<CompletionThreads*>(this)->sandbox().rootUrl() +
                    QStringLiteral("at-once"));
    }
};

} // namespace

// A completion, and all it holds, is destroyed on the thread that gave its request, never on the
// network's: 2,000 requests through each of HttpClient::send and the module's fetch, every thread
// of the process on one processor, and each completion goes on the main thread.
TEST_F(CompletionThreads, EveryCompletionIsDestroyedOnTheMainThread) {
    io::IoProvider* module = io::io();
    ASSERT_NE(module, nullptr);
    // The network thread made, before the threads are pinned.
    const auto first = sendOne(get(atOnce()));
    ASSERT_TRUE(support::waitUntil([&] { return first->response.has_value(); }));

    auto sent = std::make_shared<Tally>();
    auto fetched = std::make_shared<Tally>();
    {
        support::OneProcessor pinned;
        // In waves, so the server is never asked for more connections than it takes at once.
        constexpr int kWaves = 200;
        constexpr int kEachRoadInAWave = 10;
        for (int i = 0; i < kWaves; ++i) {
            QEventLoop loop;
            auto wave = std::make_shared<Wave>();
            wave->loop = &loop;
            wave->left = 2 * kEachRoadInAWave;
            for (int j = 0; j < kEachRoadInAWave; ++j) {
                ns::HttpClient::send(get(atOnce()), [probe = std::make_shared<Probe>(sent, wave)](
                                                        const ns::HttpResponse& response) {
                    probe->ran(!response.error && response.body == "ok");
                });
                module->fetch(atOnce(), 20000, 1024, 0,
                              [probe = std::make_shared<Probe>(fetched, wave)](
                                  const std::optional<QByteArray>& body) {
                                  probe->ran(body == QByteArray("ok"));
                              });
            }
            sent->given += kEachRoadInAWave;
            fetched->given += kEachRoadInAWave;
            // The main thread sleeps in its event loop, as the program's own does, and each
            // answer's arrival wakes it: a busy wait would leave the network thread to finish
            // what it was doing first.
            QTimer::singleShot(support::scaledMs(20000), &loop, &QEventLoop::quit);
            loop.exec();
            ASSERT_EQ(wave->left, 0) << "wave " << i;
        }
        ASSERT_TRUE(support::waitUntil([&] {
            return sent->destroyed() == sent->given && fetched->destroyed() == fetched->given;
        }));
    }
    std::printf("  send: %d answered, %d destroyed elsewhere; fetch: %d answered, %d elsewhere\n",
                sent->answered, sent->elsewhere.load(), fetched->answered,
                fetched->elsewhere.load());
    EXPECT_EQ(sent->answered, sent->given);
    EXPECT_EQ(fetched->answered, fetched->given);
    EXPECT_EQ(sent->elsewhere, 0);
    EXPECT_EQ(fetched->elsewhere, 0);
}
