/*
 * Tests how PMHttpTool::send routes each scripted server reply to the success, lost-log-in or
 * transport-failure block on every road, and what happens around those blocks: the overlay, the
 * request on the wire, a TapGuard, an owner that dies, a log-in that ends and a held first frame.
 * The fixture installs a RecordingOverlay that writes to the same Journal as the blocks, so one
 * list shows the order of overlay calls and block runs. Each test scripts the sandbox's reply for
 * an action, sends, and polls with support::waitUntil. Compile-time asserts fix which pointers,
 * contexts and guards may form a PMHttpTool::Owner.
 */
#include "net/PMHttpTool.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/LoadingOverlay.h"
#include "net/LogInCount.h"
#include "net/MyMD5.h"
#include "net/RequestParams.h"
#include "net/ServerClient.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <type_traits>

namespace {

// Records the overlay's calls and the blocks' runs in one sequence.
struct Journal {
    // Holds "show:<title>" and "hide" from the overlay and block entries such as "success:1" or
    // "failure"; blockEvents() strips the overlay entries back out.
    QStringList events;
};

// SetUp installs an instance of this for the whole fixture, so any overlay the tool raises or
// lowers is appended to the fixture's journal in call order.
class RecordingOverlay : public LoadingOverlay {
public:
    // Keeps only a reference, so entries go straight into the journal the blocks also append to,
    // in one sequence.
    explicit RecordingOverlay(Journal& journal) : journal_(journal) {}
    // The title follows "show:" verbatim, so an untitled overlay records the bare "show:" that the
    // overlay tests expect.
    void showHUDViewWithtitle(const QString& title) override {
        journal_.events << QStringLiteral("show:") + title;
    }
    void hideHUDView() override { journal_.events << QStringLiteral("hide"); }

private:
    Journal& journal_;
};

// Status defaults to 200 and delay to 0; tests pass a delay to make a reply arrive late, so that
// owners, log-ins or guards can change while it is on its way.
sandbox::Reply reply(const QByteArray& body, const QByteArray& contentType, int status = 200,
                     int delayMs = 0) {
    sandbox::Reply r;
    r.body = body;
    r.contentType = contentType;
    r.status = status;
    r.delayMs = delayMs;
    return r;
}

// Test-side names for the roads, mapped by roadOf; Plain and Inline are expected to route replies
// the same way.
enum class Variant { NoOverlay, Overlay, Titled, Plain, Inline };

// Inline breaks out of the switch to the final return, so it yields InlineEnvelope, and so would
// any value not listed.
PMHttpTool::Road roadOf(Variant variant) {
    using Road = PMHttpTool::Road;
    switch (variant) {
    case Variant::NoOverlay:
        return Road::Quiet;
    case Variant::Overlay:
        return Road::Overlay;
    case Variant::Titled:
        return Road::TitledOverlay;
    case Variant::Plain:
        return Road::OwnClient;
    case Variant::Inline:
        break;
    }
    return Road::InlineEnvelope;
}

// "ping" with the device's id and the token "t".
RequestParams ping(const QString& action = QStringLiteral("ping")) {
    // Carries the token "t"; tests that call Config::setToken("t") make a request built here
    // belong to that stored log-in, unlike RequestParams::anonymous.
    return RequestParams()
        .add(QStringLiteral("action"), action)
        .add(QStringLiteral("duid"), MyMD5::duid())
        .add(QStringLiteral("token"), QStringLiteral("t"));
}

// The blocks of a send that shows nothing itself (the owner is no screen).
PMHttpTool::Outcomes recording(PMHttpTool::Success success, PMHttpTool::LoginFailure login,
                               PMHttpTool::Failure failure, const QString& title = {}) {
    // Designated initializers must follow the member order of Outcomes; members left out keep
    // their defaults, and an empty title leaves the titled overlay with nothing after "show:".
    return {.success = std::move(success),
            .title = title,
            .onLoginLost = std::move(login),
            .onTransportFailed = std::move(failure)};
}

// The parameter names in the order ping() adds them, paired with its values to compute the
// expected sealed parameter text.
const QStringList kNames = {QStringLiteral("action"), QStringLiteral("duid"),
                            QStringLiteral("token")};

// When a request is sent: at once, or while a start holds its first frame (the request is
// sealed and sent from a worker, its outcome told once the frame is shown).
enum class Timing { AtOnce, DuringStart };
// The routing and overlay tests run every case once under each timing, doubling their passes.
constexpr Timing kTimings[] = {Timing::AtOnce, Timing::DuringStart};

// Used only to label SCOPED_TRACE output.
std::string nameOf(Timing timing) {
    return timing == Timing::AtOnce ? "sent at once" : "sent during the start";
}

class PMHttpToolTest : public SandboxFixture {
protected:
    // The base sandbox is set up first, then the recording overlay is installed so it is in place
    // before any send.
    void SetUp() override {
        SandboxFixture::SetUp();
        LoadingOverlay::install(std::make_shared<RecordingOverlay>(journal));
    }

    // Sends "ping" through a variant and waits for its one block; answers which ran.
    QString send(Variant variant) {
        // Each block writes its name with the reply's code, so an expectation such as "login:-2"
        // names both the block that ran and the code it saw.
        auto success = [this](const ServerReply& r) {
            journal.events << QStringLiteral("success:%1").arg(r.code);
        };
        auto login = [this](const ServerReply& r) {
            journal.events << QStringLiteral("login:%1").arg(r.code);
        };
        // Keeps the error so a test can check its code and description after send() returns.
        auto failure = [this](const ns::HttpError& e) {
            journal.events << QStringLiteral("failure");
            lastError = e;
        };
        // Wait for this request's own block: earlier ones may already be in the journal.
        const qsizetype before = blockEvents().size();
        // During a start the earlier requests are cleared so waitForRequest sees this one, and the
        // frame is held before sending so the request goes out while it is held.
        const bool duringStart = timing == Timing::DuringStart;
        if (duringStart) {
            sandbox().clearRequests();
            ns::FirstFrame::hold();
        }
        // With a nullptr owner every block runs; the title is always passed, yet only the titled
        // road is expected to show it (the plain overlay road records a bare "show:").
        PMHttpTool::send(nullptr, roadOf(variant), ping(),
                         recording(success, login, failure, QStringLiteral("加载中")));
        if (duringStart)
            showFirstFrameOnceSent(QStringLiteral("ping"), before);
        // Returns the newest block entry, or an empty string when the wait times out, so the
        // caller's EXPECT_EQ reports the empty result.
        const bool done = support::waitUntil([&] { return blockEvents().size() > before; });
        EXPECT_TRUE(done);
        return done ? blockEvents().last() : QString();
    }

    // Sends "sentinel", answered after `delayMs`, and waits for its answer: the replies of the
    // requests sent before with shorter delays are in by then.
    bool laterReplyIsIn(int delayMs) {
        // The sentinel is anonymous and answered after delayMs; a later reply is in only once
        // every earlier, shorter-delayed reply has been received.
        sandbox().script(QStringLiteral("sentinel"),
                         reply(R"({"code":1})", "text/html", 200, delayMs));
        bool sentinel = false;
        // Only success is set, so the result is true only if the sentinel gets a routed reply
        // within the wait.
        PMHttpTool::send(nullptr, PMHttpTool::Road::Quiet,
                         RequestParams::anonymous(QStringLiteral("sentinel")),
                         {.success = [&](const ServerReply&) { sentinel = true; }});
        return support::waitUntil([&] { return sentinel; });
    }

    // The request reaches the server while the start's first frame is held, and no block has
    // run by the time the frame is shown, though the reply is in.
    void showFirstFrameOnceSent(const QString& action, qsizetype blocksBefore) {
        // Both the request and its reply must arrive while the frame is still held, so the checks
        // that follow show the outcome is kept back rather than slow.
        EXPECT_TRUE(waitForRequest(action));
        EXPECT_TRUE(startRepliesIn());
        EXPECT_TRUE(ns::FirstFrame::isHeld());
        // No block may have run yet: blocksBefore is the count taken before this send.
        EXPECT_EQ(blockEvents().size(), blocksBefore);
        // The overlay must still be up while the frame is held.
        EXPECT_FALSE(journal.events.contains(QStringLiteral("hide")));
        // Releasing the frame is what lets the held outcome be told; send() then waits for the
        // block.
        ns::FirstFrame::shown();
    }

    // Any entry that is not an overlay show or hide counts as a block, so the list keeps block
    // entries in the order they ran.
    QStringList blockEvents() const {
        QStringList blocks;
        for (const QString& e : journal.events)
            if (!e.startsWith(QLatin1String("show")) && e != QLatin1String("hide"))
                blocks << e;
        return blocks;
    }

    // Read by send(); a test sets it before sending and it stays set for later sends in that test.
    Timing timing = Timing::AtOnce;

    Journal journal;
    // Default-constructed; tests clear it before each send when they compare it afterwards.
    ns::HttpError lastError;
};

// An owner that shows the outcome policies: records what it was asked to show.
class ShowingScreen : public QObject, public PMHttpTool::Presenter {
public:
    // Appends what it was asked to show to a list the caller owns; the settled test passes the
    // same list its blocks write to, so presenter calls are ordered after the blocks.
    explicit ShowingScreen(QStringList& shown) : shown_(shown) {}
    void presentLoginLost(const ServerReply&, PMHttpTool::LoginLost) override {
        shown_ << QStringLiteral("shows log-in alert");
    }
    void presentTransportFailure(const ns::HttpError&, PMHttpTool::TransportFailed) override {
        shown_ << QStringLiteral("shows failure");
    }
    void presentRefusal(const QString& text) override {
        shown_ << QStringLiteral("shows refusal:") + text;
    }

private:
    QStringList& shown_;
};

// Who shows the policies is chosen where the owner is written: a presenter, nobody (nullptr),
// or a context that says it has no presenter. Any other context does not compile.
using Owner = PMHttpTool::Owner;
// A raw pointer to a presenter type forms an Owner, alone or with a TapGuard, and so does nullptr
// for no owner at all.
static_assert(std::is_constructible_v<Owner, ShowingScreen*>);
static_assert(std::is_constructible_v<Owner, ShowingScreen*, TapGuard&>);
static_assert(std::is_constructible_v<Owner, std::nullptr_t>);
// A held screen is named so where it is made: it does not pass for a screen's own owner.
static_assert(!std::is_constructible_v<Owner, std::shared_ptr<ShowingScreen>>);
static_assert(!std::is_constructible_v<Owner, std::shared_ptr<ShowingScreen>, TapGuard&>);
// Owner::held takes a shared_ptr only when the pointee is a presenter; QObject and
// ui::ViewController are rejected below.
template <class Screen>
concept HoldsAs = requires(std::shared_ptr<Screen> screen, TapGuard& guard) {
    Owner::held(screen);
    Owner::held(screen, guard);
};
static_assert(HoldsAs<ShowingScreen>);
static_assert(!HoldsAs<QObject>);
static_assert(!HoldsAs<ui::ViewController>);
// Only the send call ends a guard: no screen can.
template <class Guard>
concept EndsByHand = requires(Guard guard) {
    // TapGuard exposes no end(), so a guard begun for a send can be freed only by the tool once
    // the outcome is in.
    guard.end();
};
static_assert(!EndsByHand<TapGuard>);
// A bare or const QObject pointer, or a ViewController in any form, cannot become an Owner; such
// contexts go through Owner::noPresenter, as the tests below do.
static_assert(!std::is_constructible_v<Owner, QObject*>);
static_assert(!std::is_constructible_v<Owner, const QObject*>);
static_assert(!std::is_constructible_v<Owner, QObject*, TapGuard&>);
static_assert(!std::is_constructible_v<Owner, ui::ViewController*>);
static_assert(!std::is_constructible_v<Owner, ui::ViewController*, TapGuard&>);
static_assert(!std::is_constructible_v<Owner, std::shared_ptr<ui::ViewController>>);
static_assert(!std::is_constructible_v<Owner, std::shared_ptr<ui::ViewController>, TapGuard&>);

// One scripted reply and the block expected on each road; `name` labels the trace.
struct RoutingCase {
    const char* name;
    QByteArray body;
    QByteArray contentType;
    int status;
    QString noOverlay, overlay, titled, plain; // the inline envelope routes as the plain road
};

} // namespace

// Across the cases: code -1 is a lost log-in on the routed roads but a success on the plain ones;
// -2 is a lost log-in only on the overlay road; a missing code reads as 0; a code given as text is
// read as a number; anything but a text/html 200 reply holding a JSON object fails.
TEST_F(PMHttpToolTest, RoutesEveryReplyByVariant) {
    const QByteArray html = "text/html; charset=utf-8";
    const std::vector<RoutingCase> cases = {
        {"code 1", R"({"code":1,"txt":"ok"})", html, 200, "success:1", "success:1", "success:1",
         "success:1"},
        {"code -1", R"({"code":-1})", html, 200, "login:-1", "login:-1", "login:-1", "success:-1"},
        {"code -2", R"({"code":-2})", html, 200, "success:-2", "login:-2", "success:-2",
         "success:-2"},
        {"code as text", R"({"code":"-1"})", html, 200, "login:-1", "login:-1", "login:-1",
         "success:-1"},
        {"no code", R"({"txt":"x","data":null})", html, 200, "success:0", "success:0", "success:0",
         "success:0"},
        {"json content type", R"({"code":1})", "application/json", 200, "failure", "failure",
         "failure", "failure"},
        {"status 500", R"({"code":1})", html, 500, "failure", "failure", "failure", "failure"},
        {"not json", "<html>oops</html>", html, 200, "failure", "failure", "failure", "failure"},
        {"json array", R"([1,2])", html, 200, "failure", "failure", "failure", "failure"},
        {"no charset", R"({"code":1})", "text/html", 200, "success:1", "success:1", "success:1",
         "success:1"},
    };
    // Each case runs on five variants under both timings, ten sends per case.
    for (const Timing when : kTimings)
        for (const auto& c : cases) {
            timing = when;
            const std::pair<Variant, QString> expectations[] = {{Variant::NoOverlay, c.noOverlay},
                                                                {Variant::Overlay, c.overlay},
                                                                {Variant::Titled, c.titled},
                                                                {Variant::Plain, c.plain},
                                                                {Variant::Inline, c.plain}};
            for (const auto& [variant, expected] : expectations) {
                SCOPED_TRACE(std::string(c.name) + " variant " + std::to_string(int(variant)) +
                             ", " + nameOf(when));
                // Re-scripted and the journal cleared before each send, so send() starts from zero
                // block entries and reads this reply's block.
                sandbox().script(QStringLiteral("ping"), reply(c.body, c.contentType, c.status));
                journal.events.clear();
                EXPECT_EQ(send(variant), expected);
            }
        }
}

// A "code" that is no 32-bit whole number makes the reply garbled: on every road it ends in the
// failure block with the error of a body that is not JSON, whatever its "txt" says.
TEST_F(PMHttpToolTest, ACodeThatIsNoWholeNumberIsAGarbledReply) {
    // The plain road's failure for a body that is not JSON gives the reference error every
    // garbled-code case is compared with.
    sandbox().script(QStringLiteral("ping"), reply("<html>oops</html>", "text/html"));
    ASSERT_EQ(send(Variant::Plain), QStringLiteral("failure"));
    const ns::HttpError notJson = lastError;
    struct Case {
        const char* code;    // the JSON of "code"
        const char* outcome; // every road's block; a known code is routed as before
    };
    // 2147483647 is the largest 32-bit value and passes, while 2147483648 and -2147483649 lie one
    // past each end and fail; a string with spaces around digits, " 2 ", and 2.0 both read as 2,
    // but 1.5 fails as number or string.
    const Case cases[] = {
        {"null", "failure"},
        {R"("")", "failure"},
        {R"("abc")", "failure"},
        {R"("1x")", "failure"},
        {R"("1.5")", "failure"},
        {"1.5", "failure"},
        {"2147483648", "failure"},
        {"-2147483649", "failure"},
        {"1e20", "failure"},
        {"true", "failure"},
        {"[1]", "failure"},
        {R"({"n":1})", "failure"},
        {"2147483647", "success:2147483647"},
        {R"(" 2 ")", "success:2"},
        {"2.0", "success:2"},
    };
    for (const Case& c : cases)
        for (Variant variant : {Variant::NoOverlay, Variant::Overlay, Variant::Titled,
                                Variant::Plain, Variant::Inline}) {
            SCOPED_TRACE(std::string(c.code) + " variant " + std::to_string(int(variant)));
            // The code is spliced in unquoted, so the case "1.5" gives the body
            // {"txt":...,"code":1.5} and the case "\"1.5\"" gives a string code.
            sandbox().script(
                QStringLiteral("ping"),
                reply(QByteArray(R"({"txt":"兑换成功，请等待审核","code":)") + c.code + "}",
                      "text/html"));
            journal.events.clear();
            lastError = {};
            EXPECT_EQ(send(variant), QString::fromLatin1(c.outcome));
            // A garbled code must end with exactly the not-JSON error, code and description alike.
            if (QLatin1String(c.outcome) == QLatin1String("failure")) {
                EXPECT_EQ(lastError.code, notJson.code);
                EXPECT_EQ(lastError.localizedDescription, notJson.localizedDescription);
            }
        }
}

// A -2 reply (a lost log-in on this road), a success and a body that is not JSON all give the
// order show, hide, block, under both timings.
TEST_F(PMHttpToolTest, OverlayIsHiddenBeforeAnyBlockRuns) {
    const std::vector<std::pair<QByteArray, int>> replies = {
        {R"({"code":-2})", 200}, {R"({"code":1})", 200}, {"broken", 200}};
    for (const Timing when : kTimings)
        for (const auto& [body, status] : replies) {
            timing = when;
            SCOPED_TRACE(body.toStdString() + ", " + nameOf(when));
            sandbox().script(QStringLiteral("ping"), reply(body, "text/html", status));
            journal.events.clear();
            send(Variant::Overlay);
            // Exactly three entries: the overlay's two and one block, so no block runs before the
            // hide or twice.
            ASSERT_EQ(journal.events.size(), 3);
            EXPECT_EQ(journal.events[0], QStringLiteral("show:"));
            EXPECT_EQ(journal.events[1], QStringLiteral("hide"));
        }
    // Back to sending at once for the titled check, since the loop leaves timing at its last
    // value.
    timing = Timing::AtOnce;
    journal.events.clear();
    send(Variant::Titled);
    // The titled road shows the title send() passes, then hides before the block.
    EXPECT_EQ(journal.events.value(0), QStringLiteral("show:加载中"));
    EXPECT_EQ(journal.events.value(1), QStringLiteral("hide"));

    // The three roads without an overlay never record a hide across three sends.
    journal.events.clear();
    send(Variant::NoOverlay);
    send(Variant::Plain);
    send(Variant::Inline);
    EXPECT_FALSE(journal.events.contains(QStringLiteral("hide")));
}

// The three routed variants post to /do.php with the query "v=2.1"; Plain and Inline post to the
// same path with an empty query.
TEST_F(PMHttpToolTest, RoutedVariantsPostWithTheVersionAndPlainWithout) {
    scriptJson(QStringLiteral("ping"), {{QStringLiteral("code"), 1}});
    const std::pair<Variant, QString> cases[] = {{Variant::NoOverlay, QStringLiteral("v=2.1")},
                                                 {Variant::Overlay, QStringLiteral("v=2.1")},
                                                 {Variant::Titled, QStringLiteral("v=2.1")},
                                                 {Variant::Plain, QString()},
                                                 {Variant::Inline, QString()}};
    for (const auto& [variant, query] : cases) {
        // Requests are cleared so waitForRequest finds this pass's ping, not an earlier one.
        sandbox().clearRequests();
        journal.events.clear();
        send(variant);
        const auto request = waitForRequest(QStringLiteral("ping"));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->url.path(), QStringLiteral("/do.php"));
        EXPECT_EQ(request->url.query(), query);
    }
}

// Checks the POST's content type, the User-Agent's product prefix and device suffix, an
// Accept-Language with a weight, and that the sandbox could open the sealed body back into
// parameters.
TEST_F(PMHttpToolTest, RequestCarriesTheWireHeadersAndOpensToItsParameters) {
    scriptJson(QStringLiteral("ping"), {{QStringLiteral("code"), 1}});
    send(Variant::NoOverlay);
    const auto request = waitForRequest(QStringLiteral("ping"));
    ASSERT_TRUE(request);

    EXPECT_EQ(request->method, QByteArray("POST"));
    EXPECT_EQ(request->header("Content-Type"),
              QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    EXPECT_TRUE(request->header("User-Agent").startsWith("Pollmint/2.1.0 ("));
    // The system version and scale of the device report ("uploadDevice").
    const auto& device = ui::Device::currentDevice();
    // The suffix carries the system version and the screen scale with two decimals; a scale of 2
    // gives "Scale/2.00)".
    EXPECT_TRUE(request->header("User-Agent")
                    .endsWith(QStringLiteral("; iOS %1; Scale/%2)")
                                  .arg(device.systemVersion(),
                                       QString::number(ui::Screen::mainScreen().scale(), 'f', 2))
                                  .toUtf8()));
    EXPECT_TRUE(request->header("Accept-Language").contains(";q=1"));
    ASSERT_TRUE(request->opened);
    EXPECT_EQ(request->parameter(QStringLiteral("duid")), MyMD5::duid());
    EXPECT_EQ(request->parameter(QStringLiteral("token")), QStringLiteral("t"));
    // The whole opened text must equal MyMD5::getStandardData over the names and values in the
    // order ping() added them.
    EXPECT_EQ(request->parameterText,
              MyMD5::getStandardData(kNames,
                                     {QStringLiteral("ping"), MyMD5::duid(), QStringLiteral("t")}));
}

// A code sent as the string "1" reads as 1, a null txt as an empty string, and an object under
// data is reachable through dataObject().
TEST_F(PMHttpToolTest, ReplyFieldsAreReadTolerantly) {
    scriptJson(QStringLiteral("ping"),
               {{QStringLiteral("code"), QStringLiteral("1")},
                {QStringLiteral("txt"), QJsonValue::Null},
                {QStringLiteral("data"), QJsonObject{{QStringLiteral("n"), 5}}}});
    std::optional<ServerReply> reply;
    PMHttpTool::send(nullptr, PMHttpTool::Road::OwnClient, ping(),
                     {.success = [&](const ServerReply& r) { reply = r; }});
    ASSERT_TRUE(support::waitUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(reply->code, 1);
    EXPECT_EQ(reply->txt, QString());
    EXPECT_EQ(reply->dataObject().value(QStringLiteral("n")).toInt(), 5);
}

// A 300 ms default timeout against a reply delayed 3000 ms ends on the overlay road in the failure
// block with TimedOut.
TEST_F(PMHttpToolTest, TimeOutEndsInTheFailureBlockOnly) {
    ServerClient::setDefaultTimeoutMs(300);
    sandbox().script(QStringLiteral("ping"), reply(R"({"code":1})", "text/html", 200, 3000));
    EXPECT_EQ(send(Variant::Overlay), QStringLiteral("failure"));
    EXPECT_EQ(lastError.code, ns::HttpClient::TimedOut);
    // The expected description is the tool's timed-out text.
    EXPECT_EQ(lastError.localizedDescription, QStringLiteral("请求超时。"));
}

// An application/json reply is refused with the system error text naming the unacceptable type.
TEST_F(PMHttpToolTest, TransportFailureCarriesTheSystemErrorText) {
    sandbox().script(QStringLiteral("ping"), reply(R"({"code":1})", "application/json"));
    send(Variant::NoOverlay);
    EXPECT_EQ(lastError.localizedDescription,
              QStringLiteral("Request failed: unacceptable content-type: application/json"));
}

// Pointing the resources at a missing directory makes sealing fail; the environment is restored as
// soon as send() returns, yet the failure block must not run inside the call.
TEST_F(PMHttpToolTest, UnsealableRequestIsNotSentAndFailsLater) {
    qputenv("POLLMINT_RESOURCES", "/nonexistent-resources");
    bool failedInsideCall = false;
    bool failed = false;
    PMHttpTool::send(nullptr, PMHttpTool::Road::Overlay, ping(),
                     recording([](const ServerReply&) { ADD_FAILURE() << "no reply expected"; },
                               [](const ServerReply&) { ADD_FAILURE() << "no reply expected"; },
                               [&](const ns::HttpError& e) {
                                   failed = true;
                                   lastError = e;
                               }));
    // Captured right after send() returns, so it shows whether the block ran synchronously.
    failedInsideCall = failed;
    qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
    ASSERT_TRUE(support::waitUntil([&] { return failed; }));
    EXPECT_FALSE(failedInsideCall);
    // The failure carries the sealing error, no request reaches the sandbox, and the overlay road
    // never shows its overlay.
    EXPECT_EQ(lastError.code, ServerClient::sealingError().code);
    EXPECT_EQ(sandbox().requests().size(), 0);
    EXPECT_FALSE(journal.events.contains(QStringLiteral("show:")));
}

// A request sent while a start holds its first frame goes before the frame; its outcome, told
// once the frame is shown, meets the log-in and the owner of that moment: a request that cannot
// be sealed fails unsent, a log-in that ended before the frame makes the reply no reply, and an
// owner gone by then gets no block. The overlay never stays up.
TEST_F(PMHttpToolTest, AStartsRequestsOutcomeMeetsTheLogInAndOwnerOfTheFirstFrame) {
    // NotSealable fails before sending, LogInEnds and OwnerGone change state while the frame is
    // held with the reply already in; Titled is left out of the variants.
    enum class Meanwhile { Nothing, NotSealable, LogInEnds, OwnerGoes };
    struct Case {
        const char* what;
        Meanwhile meanwhile;
        QStringList blocks;
    };
    const Case cases[] = {
        {"the reply", Meanwhile::Nothing, {"success"}},
        {"no key to seal with", Meanwhile::NotSealable, {"failure: not sealed"}},
        {"the log-in ended before the frame", Meanwhile::LogInEnds, {"ended"}},
        {"the owner went before the frame", Meanwhile::OwnerGoes, {}},
    };
    Config::setToken(QStringLiteral("t"));
    scriptJson(QStringLiteral("ping"), {{QStringLiteral("code"), 1}});
    for (const Case& c : cases)
        for (const Variant variant :
             {Variant::NoOverlay, Variant::Overlay, Variant::Plain, Variant::Inline}) {
            SCOPED_TRACE(std::string(c.what) + " variant " + std::to_string(int(variant)));
            sandbox().clearRequests();
            journal.events.clear();
            auto owner = std::make_unique<QObject>();
            QStringList ran;
            // The resources are broken before the frame is held, so the worker's sealing attempt
            // fails.
            if (c.meanwhile == Meanwhile::NotSealable)
                qputenv("POLLMINT_RESOURCES", "/nonexistent-resources");
            ns::FirstFrame::hold();
            PMHttpTool::send(
                PMHttpTool::Owner::noPresenter(owner.get()), roadOf(variant), ping(),
                {.success = [&](const ServerReply&) { ran << QStringLiteral("success"); },
                 .onLoginLost = [&](const ServerReply&) { ran << QStringLiteral("login"); },
                 .onTransportFailed =
                     [&](const ns::HttpError& error) {
                         // Tells a sealing failure apart from any other transport failure.
                         ran << (error.code == ServerClient::sealingError().code
                                     ? QStringLiteral("failure: not sealed")
                                     : QStringLiteral("failure"));
                     },
                 .onLogInEnded = [&] { ran << QStringLiteral("ended"); }});
            // The frame is shown first and the test waits until nothing is under way, so the
            // worker has tried sealing before the resources are restored.
            if (c.meanwhile == Meanwhile::NotSealable) {
                // The worker has tried to seal once nothing is under way any more.
                ns::FirstFrame::shown();
                ASSERT_TRUE(support::waitUntil([] { return ns::HttpClient::underWay() == 0; }));
                qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
                EXPECT_TRUE(sandbox().requests().isEmpty());
            } else {
                ASSERT_TRUE(waitForRequest(QStringLiteral("ping")));
                ASSERT_TRUE(startRepliesIn());
                EXPECT_TRUE(ns::FirstFrame::isHeld());
                EXPECT_TRUE(ran.isEmpty());
                // The log-in ends or the owner goes only after the reply is in, so the change
                // alone decides what the held outcome reaches.
                if (c.meanwhile == Meanwhile::LogInEnds)
                    LogInCount::ended();
                if (c.meanwhile == Meanwhile::OwnerGoes)
                    owner.reset();
                ns::FirstFrame::shown();
                ASSERT_TRUE(support::waitUntil([] { return ns::HttpClient::underWay() == 0; }));
            }
            EXPECT_EQ(ran, c.blocks);
            // Every overlay shown during a case is hidden again, whatever the case.
            EXPECT_EQ(journal.events.count(QStringLiteral("show:")),
                      journal.events.count(QStringLiteral("hide")));
        }
}

// A step off the road (a pick, an upload) belongs to the log-in it started under, as a request
// does: an outcome that comes after that log-in ended reaches no block; the guard ends all the
// same. A step started without a log-in is told whatever happens to log-ins meanwhile.
TEST_F(PMHttpToolTest, AStepWhoseLogInEndedReachesNoBlock) {
    // loggedIn says whether a token is stored when the step starts, logInEnds whether a log-in
    // ends before it is called, and told whether its block must run.
    struct Case {
        const char* what;
        bool loggedIn;
        bool logInEnds;
        bool told;
    };
    const Case cases[] = {
        {"the log-in stands", true, false, true},
        {"the log-in ended", true, true, false},
        {"no log-in", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The token stored at offRoad time decides which log-in the step belongs to; with none
        // stored, an ending log-in does not affect it.
        if (c.loggedIn)
            Config::setToken(QStringLiteral("t"));
        else
            Config::removeToken();
        QObject owner;
        TapGuard tap;
        std::optional<int> told;
        // offRoad begins the guard itself, so tap is busy before the step is ever called.
        auto step = PMHttpTool::offRoad(PMHttpTool::Owner::noPresenter(&owner, tap),
                                        [&](int outcome) { told = outcome; });
        EXPECT_TRUE(tap.busy());
        if (c.logInEnds)
            LogInCount::ended();
        // Called once with 7: the block sees it only in the told cases, and the guard is freed
        // either way.
        step(7);
        EXPECT_EQ(told.has_value(), c.told);
        EXPECT_FALSE(tap.busy());
    }
}

// With the sandbox stopped, the quiet road fails with CannotConnectToHost and no reply block runs.
TEST_F(PMHttpToolTest, NoConnectionEndsInTheFailureBlock) {
    sandbox().stop();
    bool failed = false;
    PMHttpTool::send(nullptr, PMHttpTool::Road::Quiet, ping(),
                     recording([](const ServerReply&) { ADD_FAILURE(); },
                               [](const ServerReply&) { ADD_FAILURE(); },
                               [&](const ns::HttpError& e) {
                                   failed = true;
                                   lastError = e;
                               }));
    ASSERT_TRUE(support::waitUntil([&] { return failed; }));
    EXPECT_EQ(lastError.code, ns::HttpClient::CannotConnectToHost);
}

TEST_F(PMHttpToolTest, ReplyForAContextThatIsGoneReachesNoBlockYetTheOverlayIsHidden) {
    // Each reply comes late; the context dies while it is on its way.
    const std::pair<QByteArray, QByteArray> replies[] = {
        {R"({"code":1})", "text/html"},  // success
        {R"({"code":-1})", "text/html"}, // log-in failure
        {R"({"code":1})", "text/plain"}, // transport failure
    };
    // Every variant is tried; the ScreensViews kind only on Plain, so each reply gets six passes.
    const Variant variants[] = {Variant::NoOverlay, Variant::Overlay, Variant::Titled,
                                Variant::Plain, Variant::Inline};
    const auto params = RequestParams::anonymous(QStringLiteral("ping"));
    // The context goes as an object, or as a screen whose views went with its window while the
    // screen itself is still held (the screen kind once per reply, on the plain road).
    enum class Going { Object, ScreensViews };
    for (const auto& [body, type] : replies) {
        for (Variant variant : variants)
            for (Going going : {Going::Object, Going::ScreensViews}) {
                if (going == Going::ScreensViews && variant != Variant::Plain)
                    continue;
                SCOPED_TRACE(body.toStdString() + " " + type.toStdString() + " " +
                             std::to_string(int(variant)) + " " + std::to_string(int(going)));
                sandbox().clearRequests();
                // A 100 ms delay keeps the reply on its way while the context is torn down.
                sandbox().script(QStringLiteral("ping"), reply(body, type, 200, 100));
                journal.events.clear();
                int blocks = 0;
                const auto success = [&blocks](const ServerReply&) { ++blocks; };
                const auto login = [&blocks](const ServerReply&) { ++blocks; };
                const auto failure = [&blocks](const ns::HttpError&) { ++blocks; };
                std::unique_ptr<QObject> object;
                std::shared_ptr<ui::ViewController> screen;
                QObject* context = nullptr;
                if (going == Going::Object) {
                    object = std::make_unique<QObject>();
                    context = object.get();
                } else {
                    screen = std::make_shared<ui::ViewController>();
                    // Loading the view first gives something to delete, so the screen object lives
                    // on while its views are gone.
                    screen->view();
                    context = screen.get();
                }
                PMHttpTool::send(PMHttpTool::Owner::noPresenter(context), roadOf(variant), params,
                                 recording(success, login, failure, QStringLiteral("加载中")));
                ASSERT_TRUE(waitForRequest(QStringLiteral("ping")));
                if (going == Going::Object)
                    object.reset();
                else
                    delete screen->view();
                // The overlay roads must still hide their overlay although no block will run.
                const bool overlaid = variant == Variant::Overlay || variant == Variant::Titled;
                if (overlaid) {
                    EXPECT_TRUE(support::waitUntil(
                        [&] { return journal.events.contains(QStringLiteral("hide")); }));
                }
                // The late reply is in once a later request with a later reply has its answer.
                sandbox().script(QStringLiteral("sentinel"),
                                 reply(R"({"code":1})", "text/html", 200, 400));
                bool sentinel = false;
                PMHttpTool::send(
                    nullptr, PMHttpTool::Road::OwnClient, ping(QStringLiteral("sentinel")),
                    {.success = [&](const ServerReply&) { sentinel = true; },
                     .onTransportFailed = [&](const ns::HttpError&) { sentinel = true; }});
                ASSERT_TRUE(support::waitUntil([&] { return sentinel; }));
                // Exactly one ping reached the server, so the count of zero blocks covers a reply
                // that did arrive.
                ASSERT_TRUE(
                    support::waitUntil([&] { return sandbox().requestCount("ping") == 1; }));
                EXPECT_EQ(blocks, 0);
                // One hide on the overlay roads and none on the others.
                EXPECT_EQ(journal.events.count(QStringLiteral("hide")), overlaid ? 1 : 0);
            }
    }
}

// With its context alive, a -2 reply on the overlay road reaches onLoginLost with that code, and
// the overlay was shown first.
TEST_F(PMHttpToolTest, ContextOverloadsReachTheirBlocksWhileTheContextLives) {
    scriptJson(QStringLiteral("ping"), {{QStringLiteral("code"), -2}});
    QObject context;
    std::optional<int> code;
    PMHttpTool::send(
        PMHttpTool::Owner::noPresenter(&context), PMHttpTool::Road::Overlay,
        RequestParams::anonymous(QStringLiteral("ping")),
        {.success = [&](const ServerReply&) { ADD_FAILURE() << "-2 is a log-in failure here"; },
         .onLoginLost = [&](const ServerReply& r) { code = r.code; }});
    ASSERT_TRUE(support::waitUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, -2);
    EXPECT_EQ(journal.events.first(), QStringLiteral("show:"));
}

// A nullptr owner ties the blocks to no context, so the success block runs on the own-client road.
TEST_F(PMHttpToolTest, NoContextMeansTheBlocksAlwaysRun) {
    scriptJson(QStringLiteral("ping"), {{QStringLiteral("code"), 1}});
    bool answered = false;
    PMHttpTool::send(nullptr, PMHttpTool::Road::OwnClient,
                     RequestParams::anonymous(QStringLiteral("ping")),
                     {.success = [&](const ServerReply&) { answered = true; }});
    EXPECT_TRUE(support::waitUntil([&] { return answered; }));
}

// Each block holds a copy of blocksHold; once the local is reset, only the request's copies keep
// the int alive, which the weak_ptr observes.
TEST_F(PMHttpToolTest, ARequestStillUnderWayWhenTheProgramEndsLeavesNothingBehind) {
    // The reply would come long after the test: the sandbox drops the connection as the test
    // ends and the program ends with the request under way. The sanitizer build's leak check at
    // exit sees whatever the request leaves behind.
    sandbox().script(QStringLiteral("ping"), reply(R"({"code":1})", "text/html", 200, 60000));
    auto blocksHold = std::make_shared<int>(0);
    const std::weak_ptr<int> held = blocksHold;
    PMHttpTool::send(nullptr, PMHttpTool::Road::Quiet, ping(),
                     recording([blocksHold](const ServerReply&) { ++*blocksHold; },
                               [blocksHold](const ServerReply&) { ++*blocksHold; },
                               [blocksHold](const ns::HttpError&) { ++*blocksHold; }));
    blocksHold.reset();

    ASSERT_TRUE(waitForRequest(QStringLiteral("ping")));
    // The request must still hold its blocks while the reply is outstanding; the leak check at
    // exit covers what is left after that.
    EXPECT_FALSE(held.expired()) << "the request keeps its blocks until it has an outcome";
}

// addFreeText keeps spaces, backslashes, quotes and slashes, while add drops the spaces of " pass
// word " to give "password"; addFreeJson carries the array through unchanged.
TEST_F(PMHttpToolTest, FreeTextKeepsItsSpacesWhereOtherValuesLoseThem) {
    scriptJson(QStringLiteral("ping"), {{QStringLiteral("code"), 1}});
    bool answered = false;
    const QJsonArray checked = {QJsonObject{{"id", "3"}, {"text", "I like it"}}};
    PMHttpTool::send(nullptr, PMHttpTool::Road::OwnClient,
                     RequestParams::anonymous(QStringLiteral("ping"))
                         .addFreeText(QStringLiteral("content"), QStringLiteral("I like it"))
                         .addFreeText(QStringLiteral("title"), QStringLiteral("a \\ \" / b"))
                         .add(QStringLiteral("password"), QStringLiteral(" pass word "))
                         .addFreeJson(QStringLiteral("checked"), checked),
                     {.success = [&](const ServerReply&) { answered = true; }});
    const auto request = waitForRequest(QStringLiteral("ping"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->parameter("content"), QStringLiteral("I like it"));
    EXPECT_EQ(request->parameter("title"), QStringLiteral("a \\ \" / b"));
    EXPECT_EQ(request->parameter("password"), QStringLiteral("password"));
    EXPECT_EQ(request->parameters.value(u"checked").toArray(), checked);
    // No literal space is left in the text the server opens.
    EXPECT_FALSE(request->parameterText.contains(' '));
    EXPECT_TRUE(support::waitUntil([&] { return answered; }));
}

// The test begins the guard itself; each outcome, including a request never sealed, must end it
// before the block runs.
TEST_F(PMHttpToolTest, AGuardIsHeldUntilEachOutcomeAndEndsBeforeItsBlock) {
    struct Case {
        const char* what;
        QByteArray body;
        QByteArray contentType;
        bool unsealable;
    };
    const Case cases[] = {
        {"success", R"({"code":1})", "text/html", false},
        {"log-in failure", R"({"code":-1})", "text/html", false},
        {"transport failure", R"({"code":1})", "text/plain", false},
        {"nothing sealed", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the unsealed case the body and type are empty; the request never reaches the
        // sandbox.
        sandbox().script(QStringLiteral("ping"), reply(c.body, c.contentType, 200, 50));
        QObject screen;
        TapGuard guard;
        ASSERT_TRUE(guard.begin());
        std::optional<bool> busyInBlock;
        const auto seen = [&] { busyInBlock = guard.busy(); };
        if (c.unsealable)
            qputenv("POLLMINT_RESOURCES", "/nonexistent-resources");
        PMHttpTool::send(
            PMHttpTool::Owner::noPresenter(&screen, guard), PMHttpTool::Road::TitledOverlay,
            RequestParams::anonymous(QStringLiteral("ping")),
            recording([&](const ServerReply&) { seen(); }, [&](const ServerReply&) { seen(); },
                      [&](const ns::HttpError&) { seen(); }));
        qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
        // Right after send() the guard is still busy, and a second begin() is refused, as a second
        // tap would be.
        EXPECT_TRUE(guard.busy());
        EXPECT_FALSE(guard.begin()); // a second tap meanwhile
        ASSERT_TRUE(support::waitUntil([&] { return busyInBlock.has_value(); }));
        // The guard was already free when the block ran, so a block may begin it again.
        EXPECT_FALSE(*busyInBlock);
        EXPECT_FALSE(guard.busy());
    }
}

// The first reply comes after 20 ms, and its success block sends "second", answered after 200 ms,
// under the same guard.
TEST_F(PMHttpToolTest, AGuardSpansTheRequestItsBlockChains) {
    sandbox().script(QStringLiteral("first"), reply(R"({"code":1})", "text/html", 200, 20));
    sandbox().script(QStringLiteral("second"), reply(R"({"code":1})", "text/html", 200, 200));
    QObject screen;
    TapGuard guard;
    ASSERT_TRUE(guard.begin());
    bool done = false;
    PMHttpTool::send(PMHttpTool::Owner::noPresenter(&screen, guard), PMHttpTool::Road::Quiet,
                     RequestParams::anonymous(QStringLiteral("first")),
                     {.success = [&](const ServerReply&) {
                         PMHttpTool::send(PMHttpTool::Owner::noPresenter(&screen, guard),
                                          PMHttpTool::Road::Quiet,
                                          RequestParams::anonymous(QStringLiteral("second")),
                                          {.success = [&](const ServerReply&) { done = true; }});
                     }});
    ASSERT_TRUE(waitForRequest(QStringLiteral("second")));
    // While the chained request is under way the guard stays busy.
    EXPECT_TRUE(guard.busy());
    ASSERT_TRUE(support::waitUntil([&] { return done; }));
    EXPECT_FALSE(guard.busy());
}

// Every road, every way a request ends: a second send under the same guard while the first is
// under way is not sent, and the guard is free once the outcome is in, chains included.
TEST_F(PMHttpToolTest, AGuardTakesOneSendAtATimeAndIsFreeAfterEveryOutcome) {
    // The ways a send under a guard can end, each expected to leave the guard free; OwnerGone
    // destroys the screen and its guard.
    enum class Ending {
        Success,
        Refusal,
        LoginLost,
        TransportFailure,
        NothingSealed,
        Chained,
        OwnerGone
    };
    struct Case {
        const char* what;
        Ending ending;
        QByteArray body;
        QByteArray contentType;
        QStringList blocks; // the blocks that ran, in order
    };
    // accepts requires data to be an object, so code 1 without data is refused like code 0; the
    // chained case runs success and then the follow-up's block.
    const Case cases[] = {
        {"success", Ending::Success, R"({"code":1,"data":{"n":1}})", "text/html", {"success"}},
        {"code 1 without what the step needs",
         Ending::Refusal,
         R"({"code":1,"txt":"成功"})",
         "text/html",
         {"refused"}},
        {"refusal", Ending::Refusal, R"({"code":0,"txt":"不行"})", "text/html", {"refused"}},
        {"log-in failure", Ending::LoginLost, R"({"code":-1})", "text/html", {"login"}},
        {"transport failure", Ending::TransportFailure, R"({"code":1})", "text/plain", {"failure"}},
        {"nothing sealed", Ending::NothingSealed, {}, {}, {"failure"}},
        {"chained follow-up",
         Ending::Chained,
         R"({"code":1,"data":{"n":1}})",
         "text/html",
         {"success", "second"}},
        {"owner gone", Ending::OwnerGone, R"({"code":1,"data":{"n":1}})", "text/html", {}},
    };
    using Road = PMHttpTool::Road;
    const Road roads[] = {Road::Overlay, Road::TitledOverlay, Road::Quiet, Road::OwnClient,
                          Road::InlineEnvelope};
    // The guard lives inside the screen, so destroying the screen also destroys the guard; after
    // screen.reset() the OwnerGone branch no longer touches tap.
    struct Screen : QObject {
        TapGuard tap;
    };
    for (const Case& c : cases)
        for (Road road : roads) {
            SCOPED_TRACE(std::string(c.what) + " road " + std::to_string(int(road)));
            sandbox().clearRequests();
            sandbox().script(QStringLiteral("ping"), reply(c.body, c.contentType, 200, 100));
            sandbox().script(QStringLiteral("second"),
                             reply(R"({"code":1})", "text/html", 200, 200));
            auto screen = std::make_unique<Screen>();
            TapGuard& tap = screen->tap;
            ASSERT_TRUE(tap.begin());
            QStringList ran;
            const auto record = [&ran](const char* block) { ran << QString::fromLatin1(block); };
            // The success block records the label it is given; every block captures record by
            // value, and record holds ran by reference.
            const auto outcomes = [&](const char* success) -> PMHttpTool::Outcomes {
                return {.success = [=](const ServerReply&) { record(success); },
                        .refusal = QStringLiteral("失败"),
                        .accepts = [](const ServerReply& r) { return r.data.isObject(); },
                        .refused = [=](const ServerReply&) { record("refused"); },
                        .onLoginLost = [=](const ServerReply&) { record("login"); },
                        .onTransportFailed = [=](const ns::HttpError&) { record("failure"); }};
            };
            PMHttpTool::Outcomes first = outcomes("success");
            if (c.ending == Ending::Chained) {
                // The chained success sends "second" on the same road and under the same guard
                // before returning.
                first.success = [&, road](const ServerReply&) {
                    record("success");
                    PMHttpTool::send(PMHttpTool::Owner::noPresenter(screen.get(), tap), road,
                                     RequestParams::anonymous(QStringLiteral("second")),
                                     {.success = [&](const ServerReply&) { record("second"); }});
                };
            }
            // For NothingSealed the resources are broken only around the first send, and restored
            // before the "again" send.
            if (c.ending == Ending::NothingSealed)
                qputenv("POLLMINT_RESOURCES", "/nonexistent-resources");
            PMHttpTool::send(PMHttpTool::Owner::noPresenter(screen.get(), tap), road,
                             RequestParams::anonymous("ping"), first);
            qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
            // Tapped again while the request is under way: not sent.
            PMHttpTool::send(PMHttpTool::Owner::noPresenter(screen.get(), tap), road,
                             RequestParams::anonymous("again"), outcomes("again"));
            // The "again" send while the first is under way must not reach the server, and the
            // guard refuses a new begin().
            EXPECT_TRUE(tap.busy());
            EXPECT_FALSE(tap.begin());

            if (c.ending == Ending::OwnerGone) {
                ASSERT_TRUE(waitForRequest(QStringLiteral("ping")));
                screen.reset();
                // The late reply is in once a later request with a later reply has its answer.
                ASSERT_TRUE(laterReplyIsIn(300));
            } else {
                if (c.ending == Ending::Chained) {
                    ASSERT_TRUE(waitForRequest(QStringLiteral("second")));
                    EXPECT_TRUE(tap.busy()) << "the guard spans the chain";
                }
                ASSERT_TRUE(support::waitUntil([&] { return ran.size() == c.blocks.size(); }));
                EXPECT_FALSE(tap.busy());
                // Neither busy nor sending once the outcome's blocks have all run.
                EXPECT_FALSE(tap.sending());
            }
            EXPECT_EQ(ran, c.blocks);
            EXPECT_EQ(sandbox().requestCount("again"), 0);
            // One ping reaches the server, none when nothing could be sealed.
            EXPECT_EQ(sandbox().requestCount("ping"), c.ending == Ending::NothingSealed ? 0 : 1);
        }
}

TEST_F(PMHttpToolTest, EachOutcomeIsAnsweredWithItsActionAndCodeAfterItsBlock) {
    // A reply's block, a lost log-in's, a transport failure's, and a reply whose owner is gone.
    struct Unwatch {
        // Clears the hook when the test ends, even after a failed ASSERT returns early.
        ~Unwatch() { PMHttpTool::whenAnswered(nullptr); }
    } unwatch;
    // The hook gets the action and the code of each outcome; a transport failure has no code and
    // is recorded as "none".
    PMHttpTool::whenAnswered([this](const QString& action, std::optional<int> code) {
        journal.events << QStringLiteral("answered:%1:%2")
                              .arg(action, code ? QString::number(*code) : QStringLiteral("none"));
    });
    const struct {
        QByteArray body;
        QByteArray contentType;
        QString block;
        QString answered;
    } cases[] = {{R"({"code":1})", "text/html", "success:1", "answered:ping:1"},
                 {R"({"code":-1})", "text/html", "login:-1", "answered:ping:-1"},
                 {R"({"code":0})", "text/html", "success:0", "answered:ping:0"},
                 {R"({"code":1})", "text/plain", "failure", "answered:ping:none"}};
    for (const auto& one : cases) {
        sandbox().script("ping", reply(one.body, one.contentType));
        journal.events.clear();
        PMHttpTool::send(
            nullptr, PMHttpTool::Road::Quiet, ping(),
            recording(
                [this](const ServerReply& r) {
                    journal.events << QStringLiteral("success:%1").arg(r.code);
                },
                [this](const ServerReply& r) {
                    journal.events << QStringLiteral("login:%1").arg(r.code);
                },
                [this](const ns::HttpError&) { journal.events << QStringLiteral("failure"); }));
        // Two entries: the block, then the answer, so whenAnswered is called after the block.
        ASSERT_TRUE(support::waitUntil([&] { return journal.events.size() == 2; }));
        EXPECT_EQ(journal.events, QStringList({one.block, one.answered}));
    }

    // The late reply, 100 ms, lets the owner be destroyed while it is on its way.
    sandbox().script("late", reply(R"({"code":1})", "text/html", 200, 100));
    journal.events.clear();
    auto owner = std::make_unique<QObject>();
    PMHttpTool::send(PMHttpTool::Owner::noPresenter(owner.get()), PMHttpTool::Road::Quiet,
                     ping(QStringLiteral("late")),
                     {.success = [this](const ServerReply&) { journal.events << "success"; }});
    ASSERT_TRUE(waitForRequest("late"));
    owner.reset();
    ASSERT_TRUE(support::waitUntil([&] { return !journal.events.isEmpty(); }));
    // With the owner gone no block runs, yet the answer is still reported with its action and
    // code.
    EXPECT_EQ(journal.events, QStringList{QStringLiteral("answered:late:1")});
}

// A request that carries the stored token belongs to that log-in. Whatever answers it after the
// log-in ended (a success, a lost log-in, a failure on the way), on every road, is no reply: its
// own block alone runs (none that is told a reply or an error), after the overlay went and the
// guard ended. A request without the token, and one whose log-in still stands, get their outcome.
TEST_F(PMHttpToolTest, AReplyAfterItsLogInEndedIsNoReply) {
    // carriesToken picks ping() over an anonymous request; logInEnds says whether the log-in ends
    // while the reply, delayed 300 ms, is on its way.
    struct Case {
        const char* what;
        QByteArray body;
        QByteArray contentType;
        bool carriesToken;
        bool logInEnds;
        QStringList blocks;
    };
    const Case cases[] = {
        {"success", R"({"code":1,"data":{"uid":"u-1"}})", "text/html", true, true, {"ended"}},
        {"lost log-in", R"({"code":-1})", "text/html", true, true, {"ended"}},
        {"failure on the way", R"({"code":1})", "text/plain", true, true, {"ended"}},
        {"no token carried", R"({"code":1,"data":{}})", "text/html", false, true, {"success"}},
        {"the log-in stands", R"({"code":1,"data":{}})", "text/html", true, false, {"success"}},
    };
    using Road = PMHttpTool::Road;
    // Stores "t", the token ping() carries, so a request from ping() belongs to this log-in.
    Config::setToken(QStringLiteral("t"));
    for (const Case& c : cases)
        for (Road road : {Road::Overlay, Road::TitledOverlay, Road::Quiet, Road::OwnClient,
                          Road::InlineEnvelope}) {
            SCOPED_TRACE(std::string(c.what) + " road " + std::to_string(int(road)));
            sandbox().script(QStringLiteral("ping"), reply(c.body, c.contentType, 200, 300));
            QObject screen;
            TapGuard tap;
            ASSERT_TRUE(tap.begin());
            QStringList ran;
            journal.events.clear();
            PMHttpTool::send(
                PMHttpTool::Owner::noPresenter(&screen, tap), road,
                c.carriesToken ? ping() : RequestParams::anonymous(QStringLiteral("ping")),
                {.success = [&](const ServerReply&) { ran << QStringLiteral("success"); },
                 .onLoginLost = [&](const ServerReply&) { ran << QStringLiteral("login"); },
                 .onTransportFailed =
                     [&](const ns::HttpError&) { ran << QStringLiteral("failure"); },
                 .onLogInEnded = [&] { ran << QStringLiteral("ended"); }});
            ASSERT_TRUE(waitForRequest(QStringLiteral("ping")));
            if (c.logInEnds)
                LogInCount::ended();
            // The first entry is enough: each case expects exactly one block.
            ASSERT_TRUE(support::waitUntil([&] { return !ran.isEmpty(); }));
            EXPECT_EQ(ran, c.blocks);
            // The guard is free whether the reply was told or turned into "ended".
            EXPECT_FALSE(tap.busy());
            if (road == Road::Overlay || road == Road::TitledOverlay) {
                EXPECT_EQ(journal.events.last(), QStringLiteral("hide"));
            }
            // Cleared after each pass so the next pass's waitForRequest finds a new ping.
            sandbox().clearRequests();
        }
}

// Every outcome on every road: the outcome's block, then `settled` once, then what the owner (a
// presenter) shows; a reply after its log-in ended gets its own block and `settled` and
// shows nothing; an owner that is gone gets none of them.
TEST_F(PMHttpToolTest, SettledRunsOnceAfterEachOutcomeBeforeThePresenterShowsIt) {
    // Reply covers a success, a refusal, a lost log-in and a transport failure; the other endings
    // fail before sending, end the log-in, or drop the owner while the reply is on its way.
    enum class Ending { Reply, NothingSealed, LogInEnded, OwnerGone };
    struct Case {
        const char* what;
        Ending ending;
        QByteArray body;
        QByteArray contentType;
        QStringList events;
    };
    // The refusal shows the reply's own txt rather than the .refusal text given, and a success
    // shows nothing at all.
    const Case cases[] = {
        {"success", Ending::Reply, R"({"code":1,"data":{}})", "text/html", {"success", "settled"}},
        {"refusal",
         Ending::Reply,
         R"({"code":0,"txt":"不行"})",
         "text/html",
         {"refused", "settled", "shows refusal:不行"}},
        {"lost log-in",
         Ending::Reply,
         R"({"code":-1})",
         "text/html",
         {"login", "settled", "shows log-in alert"}},
        {"failure on the way",
         Ending::Reply,
         R"({"code":1})",
         "text/plain",
         {"failure", "settled", "shows failure"}},
        {"nothing sealed", Ending::NothingSealed, {}, {}, {"failure", "settled", "shows failure"}},
        {"reply after its log-in ended",
         Ending::LogInEnded,
         R"({"code":1,"data":{}})",
         "text/html",
         {"ended", "settled"}},
        {"owner gone", Ending::OwnerGone, R"({"code":1,"data":{}})", "text/html", {}},
    };
    using Road = PMHttpTool::Road;
    Config::setToken(QStringLiteral("t"));
    for (const Case& c : cases)
        for (Road road : {Road::Overlay, Road::TitledOverlay, Road::Quiet, Road::OwnClient,
                          Road::InlineEnvelope}) {
            SCOPED_TRACE(std::string(c.what) + " road " + std::to_string(int(road)));
            sandbox().clearRequests();
            sandbox().script(QStringLiteral("ping"), reply(c.body, c.contentType, 200, 100));
            QStringList events;
            // The presenter writes into the same list as the blocks and settled, so one list gives
            // their order.
            auto screen = std::make_unique<ShowingScreen>(events);
            TapGuard tap;
            ASSERT_TRUE(tap.begin());
            if (c.ending == Ending::NothingSealed)
                qputenv("POLLMINT_RESOURCES", "/nonexistent-resources");
            // Braced into an Owner from a presenter pointer and a guard, the constructor the
            // static asserts allow.
            PMHttpTool::send(
                {screen.get(), tap}, road, ping(),
                {.success = [&](const ServerReply&) { events << QStringLiteral("success"); },
                 .refusal = QStringLiteral("失败"),
                 .refused = [&](const ServerReply&) { events << QStringLiteral("refused"); },
                 .onLoginLost = [&](const ServerReply&) { events << QStringLiteral("login"); },
                 .onTransportFailed =
                     [&](const ns::HttpError&) { events << QStringLiteral("failure"); },
                 .onLogInEnded = [&] { events << QStringLiteral("ended"); },
                 .settled = [&] { events << QStringLiteral("settled"); }});
            qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
            // Only these endings need the request to have reached the server before the log-in
            // ends or the screen goes.
            if (c.ending == Ending::LogInEnded || c.ending == Ending::OwnerGone) {
                ASSERT_TRUE(waitForRequest(QStringLiteral("ping")));
                if (c.ending == Ending::LogInEnded)
                    LogInCount::ended();
                else
                    screen.reset();
            }
            // Everything of the outcome is in once a later request with a later reply has its
            // answer.
            ASSERT_TRUE(laterReplyIsIn(200));
            EXPECT_EQ(events, c.events);
            // An owner that is gone took its presenter with it, but the guard, declared apart from
            // the screen, is still checked in every other case.
            if (c.ending != Ending::OwnerGone) {
                EXPECT_FALSE(tap.busy());
            }
            // Stores the token again so the next road starts logged in under "t", as the first
            // pass did.
            if (c.ending == Ending::LogInEnded)
                Config::setToken(QStringLiteral("t"));
        }
}
