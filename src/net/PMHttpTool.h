#pragma once

#include "net/RequestParams.h"
#include "net/ServerReply.h"
#include "net/TapGuard.h"
#include "platform/foundation/HttpClient.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The one road of every request to the application server: `send` seals the parameters, posts
// them to "do.php" under the server root by the named road and routes the reply by its code to
// the call's outcomes. It returns at once; the blocks run later on the main thread.
class PMHttpTool {
public:
    using Success = std::function<void(const ServerReply&)>;
    using LoginFailure = std::function<void(const ServerReply&)>; // code -1 (and -2, see Road)
    using Failure = std::function<void(const ns::HttpError&)>;    // may be empty
    using Settled = std::function<void()>;

    // ---- The one send call --------------------------------------------------------------------

    // How a request travels and which codes end elsewhere than `success`:
    enum class Road {
        // The loading overlay, untitled, over the request; codes -1 and -2 are a lost log-in;
        // posted to "do.php?v=<short version>".
        Overlay,
        // The overlay titled `Outcomes::title`; code -1 is a lost log-in; "do.php?v=...".
        TitledOverlay,
        // No overlay; code -1 is a lost log-in; "do.php?v=...". Loads a member does not wait on.
        Quiet,
        // The screen's own client: no overlay, every reply to `success` (the screen reads the
        // code itself), unless the call sets a refusal text: then code -1 is a lost log-in too;
        // posted to "do.php".
        OwnClient,
        // As OwnClient, but the parameter text is the inline builders' backslash-free text
        // (JSON escapes stay inside a value, only the one before '/' goes).
        InlineEnvelope,
    };
    // What the owner shows when the log-in is lost (the roads that route it).
    enum class LoginLost {
        AlertThenLogin,     // "警告" with the reply's text; its button presents the log-in screen
        AlertThenStartPage, // the same alert; its button makes the start page the root
        FirstAlertOnly,     // AlertThenLogin the first time on this screen, nothing afterwards
        Silent,             // nothing shown (the block alone, if any)
    };
    // What the owner shows when the request failed on the way (or could not be sealed).
    enum class TransportFailed {
        Alert,  // "警告" with the error's text and "确认"
        Notice, // the short error notice with the error's text
        Silent, // nothing shown (the block alone, if any)
    };

    // Whoever shows the outcome policies: the screens' base.
    class Presenter {
    public:
        virtual void presentLoginLost(const ServerReply& reply, LoginLost policy) = 0;
        virtual void presentTransportFailure(const ns::HttpError& error,
                                             TransportFailed policy) = 0;
        virtual void presentRefusal(const QString& text) = 0;

    protected:
        ~Presenter() = default;
    };

    // Whose blocks these are: the screen (or other object), and optionally the guard of the
    // screen's control whose tap sends this (or a request its outcome chains). The tool holds
    // the guard from the call on and ends it on every outcome, before the outcome's block runs
    // (TapGuard); a send under a guard whose request is still under way is not sent, as a
    // repeated tap. A submission the program makes (a scanned code, a finished upload) names no
    // guard: it is always sent and its outcome told. A reply for a context that is gone (or a
    // screen whose views went) reaches no block; with no context (nullptr) the blocks always run.
    // A screen whose blocks must run even after it closed says so where the owner is made
    // (`Owner::held(shared, guard)`): held strongly with its guard, no context, the blocks always
    // run, and the tool keeps the screen until the outcome. A screen's own `{this, guard}` and a
    // held owner never look alike.
    //
    // Who shows the policies' alerts and notices is chosen where the owner is written: a screen
    // that is a Presenter (`this` of a base screen, its shared pointer) shows them; any other
    // context says `Owner::noPresenter(context)` and gets its blocks only. A context that is
    // neither does not compile.
    struct Owner {
        template <class Screen>
        requires std::derived_from<Screen, QObject> && std::derived_from<Screen, Presenter>
        Owner(Screen* screen) : context(screen), presenter(screen) {}
        template <class Screen>
        requires std::derived_from<Screen, QObject> && std::derived_from<Screen, Presenter>
        Owner(Screen* screen, TapGuard& guard)
            : context(screen), guard(&guard), presenter(screen) {}
        // A screen whose blocks run even after it closed, on purpose (a log-in that completes,
        // an upload whose outcome is the chain's): the tool keeps it until the outcome.
        template <class Screen>
        requires std::derived_from<Screen, QObject> && std::derived_from<Screen, Presenter>
        static Owner held(std::shared_ptr<Screen> screen) {
            Owner owner(nullptr);
            owner.presenter = screen.get();
            owner.keep = std::move(screen);
            return owner;
        }
        template <class Screen>
        requires std::derived_from<Screen, QObject> && std::derived_from<Screen, Presenter>
        static Owner held(std::shared_ptr<Screen> screen, TapGuard& guard) {
            Owner owner = held(std::move(screen));
            owner.guard = &guard;
            return owner;
        }
        // No owner: a request of the application itself. Its blocks always run; nothing shown.
        Owner(std::nullptr_t) {}
        // A context that shows nothing of the policies: its blocks alone.
        static Owner noPresenter(const QObject* context) { return Owner(context, nullptr); }
        static Owner noPresenter(const QObject* context, TapGuard& guard) {
            return Owner(context, &guard);
        }

        const QObject* context = nullptr;
        TapGuard* guard = nullptr;
        Presenter* presenter = nullptr;
        std::shared_ptr<const QObject> keep; // a held screen, kept until the outcome

    private:
        Owner(const QObject* context, TapGuard* guard) : context(context), guard(guard) {}
    };

    // Everything that may follow a send. Every field has its default; a call names only what
    // differs (`{.success = ..., .transportFailed = TransportFailed::Notice}`). Each outcome
    // runs its block, then `settled`, and then the owner shows the policy's alert or notice.
    struct Outcomes {
        // A reply the road does not route elsewhere; with `refusal` set, an accepted one only.
        Success success{};
        // The overlay's title on the titled road.
        QString title{};
        // When set, a reply is accepted only with code 1 and (if given) what `accepts` asks of
        // it; any other reply is a refusal: the owner alerts "警告" with
        // `reply.refusalText(refusal)` and `refused` runs first.
        QString refusal{};
        std::function<bool(const ServerReply&)> accepts{};
        Success refused{};
        LoginLost loginLost = LoginLost::AlertThenLogin;
        LoginFailure onLoginLost{};
        TransportFailed transportFailed = TransportFailed::Alert;
        Failure onTransportFailed{};
        // A reply to a request whose log-in has ended since it was sent: it is no reply, and
        // none of the blocks above runs. What waits on the request ends here (a list's pager
        // fails its ticket); nothing of the reply is told, so nothing of it can be shown.
        Settled onLogInEnded{};
        // After every outcome's block: a success, a refusal, a lost log-in, a failure on the way
        // (nothing sealed included) and a reply whose log-in has ended; never for an owner that
        // is gone. What each outcome ends alike (an indicator, a control the send disabled) is
        // written here once.
        Settled settled{};
    };

    // Sends `params` to the server root by `road` for `owner`: the owner's tap guard is busy from
    // the call until the outcome and ended before its block runs, on every outcome (a reply, a
    // lost log-in, a transport failure, nothing sealed); a block that chains a request passes
    // the same guard on. A reply for an owner that is gone reaches nothing (the overlay is still
    // hidden). A reply to a request that carried the stored token of a log-in that has ended
    // since (LogInCount) is no reply: it reaches `onLogInEnded` and `settled` alone, and the tool
    // shows nothing. A reply whose code is garbled is a transport failure (ServerReply::fromJson).
    static void send(Owner owner, Road road, const RequestParams& params, Outcomes outcomes);

    // A step of a tap's chain off the road (a pick, an upload, a video's export, a platform's
    // log-in, an album write): the owner's guard is busy from this call until the step's outcome,
    // which is the function returned. Called on the main thread, it ends the guard and runs
    // `block` with the outcome, as the road ends the guard before an outcome's block: only while
    // the owner lives and its views stand (a held owner is kept until the outcome) and the
    // member's log-in the step started under (if any) has not ended. A block that
    // chains a request or a further step hands the same owner on, so the guard spans the chain;
    // a block that sends nothing leaves the guard ended. Nothing is shown.
    // The outcome is told once; the block (with what it holds) goes on the main thread then,
    // wherever the copies of the function go. `dropped`, when given, runs instead of the block
    // when the outcome reaches no block (it checks for itself what it touches): what stands
    // open for the step alone, a picker's screen, goes there.
    template <class Block>
    static auto offRoad(const Owner& owner, Block block, std::function<void()> dropped = {}) {
        struct Step {
            std::function<bool()> arrive;
            std::optional<Block> block;
            std::function<void()> dropped;
        };
        auto step =
            std::make_shared<Step>(Step{arrival(owner), std::move(block), std::move(dropped)});
        return [step](auto&&... outcome) {
            if (!step->block)
                return;
            Block told = std::move(*step->block);
            step->block.reset();
            const std::function<void()> dropped = std::exchange(step->dropped, {});
            if (step->arrive())
                told(std::forward<decltype(outcome)>(outcome)...);
            else if (dropped)
                dropped();
        };
    }

    // Runs `observer` with the action of each request whose outcome has been dealt with (after
    // its block, whether it ran or the owner was gone) and the code of its reply (none when no
    // reply came): the start-up measurement waits there for the start's replies. One observer;
    // an empty function removes it.
    static void
    whenAnswered(std::function<void(const QString& action, std::optional<int> code)> observer);

private:
    static void answered(const QString& action, std::optional<int> code);
    // "<root>do.php?v=<short version>" and "<root>do.php".
    static QString versionedEndpoint(const QString& root);
    static QString plainEndpoint(const QString& root);
    // Everything a request needs on its way (defined with the tool's code).
    struct Plan;
    // Runs before each outcome's block: ends the guard and answers where the outcome goes.
    enum class Delivery {
        Dropped,    // the owner is gone: no block runs
        Delivered,  // the outcome's block
        LogInEnded, // the request's log-in has ended: `onLogInEnded` only, nothing shown
    };
    using Deliver = std::function<Delivery()>;
    // The owner's tap guard, if it has an owner at all.
    static TapGuard* guardOf(const Owner& owner);
    // The delivery of an owner's outcomes: `logIn` is the log-in its request was sent under.
    static Deliver deliveryFor(const Owner& owner, std::optional<quint64> logIn);
    // An off-road step's arrival: true when its block may run (the guard ended either way).
    static std::function<bool()> arrival(const Owner& owner);
    // Tells a failure as the delivery calls for: `error` to the failure block, the ended log-in
    // to its own block, or nothing.
    static void deliverFailure(Delivery delivery, const Plan& plan, const ns::HttpError& error);
    // Claims the owner's guard and sends the plan: at once, or while the start's first screen
    // is being built, sealed and sent from a worker with its outcome held until that screen is
    // shown.
    static void post(Plan plan, const Owner& owner);
    static void sendSealed(const Plan& plan, const Deliver& deliver);
    static void sendFromWorker(const Plan& plan, const Deliver& deliver);
    // The blocks that tell the plan's outcome of a reply or a failure: the overlay goes, then
    // the delivery decides.
    static std::pair<std::function<void(const ServerReply&)>,
                     std::function<void(const ns::HttpError&)>>
    replyBlocks(const Plan& plan, const Deliver& deliver);
};
