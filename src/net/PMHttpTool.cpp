#include "net/PMHttpTool.h"

#include "platform/ui/ViewController.h"

#include "net/Config.h"
#include "net/Deployment.h"
#include "net/LoadingOverlay.h"
#include "net/LogInCount.h"
#include "net/MyMD5.h"
#include "net/RequestJiaMi.h"
#include "net/ServerClient.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"

#include <QLoggingCategory>
#include <QPointer>
#include <optional>

Q_LOGGING_CATEGORY(lcHttp, "pollmint.http")

namespace {

// Only the action is logged: values may hold tokens, passwords or codes.
QString actionOf(const QStringList& keys, const QStringList& values) {
    const qsizetype i = keys.indexOf(QStringLiteral("action"));
    return i >= 0 ? values.value(i) : QString();
}

std::function<void(const QString&, std::optional<int>)>& answerObserver() {
    static std::function<void(const QString&, std::optional<int>)> observer;
    return observer;
}

// The member's log-in of the moment: its count while a token is stored, nothing before a log-in
// (or with an empty token).
std::optional<quint64> currentLogIn() {
    const auto token = Config::token();
    if (!token || token->isEmpty())
        return std::nullopt;
    return LogInCount::current();
}

// The log-in a request is sent under: the member's when it carries the stored token, nothing for
// a request made without one.
std::optional<quint64> logInOf(const QStringList& keys, const QStringList& values) {
    const qsizetype i = keys.lastIndexOf(QStringLiteral("token"));
    if (i < 0 || values.value(i) != Config::token().value_or(QString()))
        return std::nullopt;
    return currentLogIn();
}

} // namespace

void PMHttpTool::whenAnswered(
    std::function<void(const QString& action, std::optional<int> code)> observer) {
    answerObserver() = std::move(observer);
}

void PMHttpTool::answered(const QString& action, std::optional<int> code) {
    // A copy: the observer may remove itself.
    if (const auto observer = answerObserver())
        observer(action, code);
}

QString PMHttpTool::versionedEndpoint(const QString& root) {
    return root + QStringLiteral("do.php?v=") + ns::Bundle::shortVersion();
}

QString PMHttpTool::plainEndpoint(const QString& root) {
    return root + QStringLiteral("do.php");
}

struct PMHttpTool::Plan {
    enum class Routing { None, MinusOne, MinusOneOrTwo };
    // "do.php" under the server root, with or without the version.
    QString endpoint;
    QStringList keys;
    QStringList values;
    // What goes into the sealed text besides names and values.
    QStringList jsonNames;
    QStringList spacedNames;
    bool backslashFree = false; // the inline envelope's parameter text
    bool overlay = false;
    QString title;
    Routing routing = Routing::None;
    // Where each outcome goes, with the owner's blocks, `settled` and its presenter inside.
    Success success;
    LoginFailure loginLost;
    Failure failure;
    Settled logInEnded;
};

void PMHttpTool::deliverFailure(Delivery delivery, const Plan& plan, const ns::HttpError& error) {
    if (delivery == Delivery::Delivered) {
        plan.failure(error);
    } else if (delivery == Delivery::LogInEnded) {
        qCDebug(lcHttp) << "the request's log-in has ended";
        plan.logInEnded();
    }
}

void PMHttpTool::send(Owner owner, Road road, const RequestParams& params, Outcomes o) {
    const bool ownClient = road == Road::OwnClient || road == Road::InlineEnvelope;
    const bool overlay = road == Road::Overlay || road == Road::TitledOverlay;
    using Routing = Plan::Routing;
    // The own client's replies all go to the screen, unless the call has the tool read the
    // code (a refusal text): then a lost log-in is routed as on the other roads.
    const Routing routing = road == Road::Overlay                ? Routing::MinusOneOrTwo
                            : !ownClient || !o.refusal.isEmpty() ? Routing::MinusOne
                                                                 : Routing::None;
    // The owner's presenter while the owner lives (a block may have closed it).
    const QPointer<QObject> context(const_cast<QObject*>(owner.context));
    const bool tied = owner.context != nullptr;
    Presenter* const shows = owner.presenter;
    auto presenter = [context, tied, shows]() -> Presenter* {
        return tied && context.isNull() ? nullptr : shows;
    };
    // After the outcome's block, unless that block closed the owner.
    const auto settled = [o, context, tied] {
        if (o.settled && !(tied && context.isNull()))
            o.settled();
    };
    Plan plan;
    plan.success = [o, presenter, settled](const ServerReply& reply) {
        const bool accepted = reply.code == 1 && (!o.accepts || o.accepts(reply));
        if (o.refusal.isEmpty() || accepted) {
            if (o.success)
                o.success(reply);
            settled();
            return;
        }
        if (o.refused)
            o.refused(reply);
        settled();
        if (auto* p = presenter())
            p->presentRefusal(reply.refusalText(o.refusal));
    };
    plan.loginLost = [o, presenter, settled](const ServerReply& reply) {
        if (o.onLoginLost)
            o.onLoginLost(reply);
        settled();
        if (auto* p = presenter())
            p->presentLoginLost(reply, o.loginLost);
    };
    plan.failure = [o, presenter, settled](const ns::HttpError& error) {
        if (o.onTransportFailed)
            o.onTransportFailed(error);
        settled();
        if (auto* p = presenter())
            p->presentTransportFailure(error, o.transportFailed);
    };
    // Nothing of the reply goes to the owner's other blocks, nor to its presenter.
    plan.logInEnded = [o, settled] {
        if (o.onLogInEnded)
            o.onLogInEnded();
        settled();
    };
    const QString root = Deployment::serverRoot();
    plan.endpoint = ownClient ? plainEndpoint(root) : versionedEndpoint(root);
    plan.keys = params.names();
    plan.values = params.values();
    plan.jsonNames = params.jsonNames();
    plan.spacedNames = params.spacedNames();
    plan.backslashFree = road == Road::InlineEnvelope;
    plan.overlay = overlay;
    plan.title = road == Road::TitledOverlay ? o.title : QString();
    plan.routing = routing;
    post(std::move(plan), owner);
}

TapGuard* PMHttpTool::guardOf(const Owner& owner) {
    // A guard belongs to an owner: "no owner" (a request of the application) has none.
    return owner.context || owner.keep ? owner.guard : nullptr;
}

PMHttpTool::Deliver PMHttpTool::deliveryFor(const Owner& owner, std::optional<quint64> logIn) {
    // An outcome tied to a context that is gone (or a screen whose views went with its window)
    // reaches none of its blocks; one without a context always does. The guard belongs to the
    // context: it is ended while the context lives, whether or not its views are gone.
    const QPointer<QObject> context(const_cast<QObject*>(owner.context));
    const bool tied = owner.context != nullptr;
    const std::shared_ptr<const QObject> held = tied ? nullptr : owner.keep;
    TapGuard* guard = guardOf(owner);
    return [context, tied, guard, held, logIn] {
        if (tied && context.isNull())
            return Delivery::Dropped;
        if (guard)
            guard->end();
        if (tied) {
            const auto* screen = dynamic_cast<const ui::ViewController*>(context.data());
            if (screen && screen->isViewGone())
                return Delivery::Dropped;
        }
        return logIn && *logIn != LogInCount::current() ? Delivery::LogInEnded
                                                        : Delivery::Delivered;
    };
}

void PMHttpTool::post(Plan plan, const Owner& owner) {
    TapGuard* guard = guardOf(owner);
    if (guard && !guard->claimForSend()) {
        qCDebug(lcHttp).noquote() << "not sent~~" << actionOf(plan.keys, plan.values)
                                  << "(its tap's request is under way)";
        return;
    }
    // A reply to a log-in that has ended stores and shows nothing of the member: to the owner
    // it is no reply, told to its failure block alone (what waits on the request ends: a list's
    // indicator, a screen's own notice), with no alert or notice of the tool's.
    const Deliver deliver = deliveryFor(owner, logInOf(plan.keys, plan.values));
    if (ns::FirstFrame::isHeld())
        sendFromWorker(plan, deliver);
    else
        sendSealed(plan, deliver);
}

std::function<bool()> PMHttpTool::arrival(const Owner& owner) {
    // The step is under way as a request would be (TapGuard::sending): a screen whose back
    // waits for its guard waits for the step too.
    if (TapGuard* guard = guardOf(owner))
        (void)guard->claimForSend();
    // The held owner is let go on a later turn of the main thread once the outcome is told:
    // the step's function may be dropped last on a worker thread, and the owner's own block
    // may be what runs.
    struct Hold {
        Deliver deliver;
        std::shared_ptr<const QObject> held;
    };
    // A step belongs to the log-in it starts under, as a request does: an outcome that comes
    // after that log-in ended reaches no block.
    auto hold = std::make_shared<Hold>(Hold{deliveryFor(owner, currentLogIn()), owner.keep});
    return [hold] {
        const bool delivered = hold->deliver() == Delivery::Delivered;
        hold->deliver = [] { return Delivery::Dropped; };
        if (hold->held)
            ns::Dispatch::main([keep = std::move(hold->held)] {});
        return delivered;
    };
}

namespace {

// The envelope of a request's parameters; any thread.
std::optional<QString> sealed(bool backslashFree, const QStringList& keys,
                              const QStringList& values, const QStringList& jsonNames,
                              const QStringList& spacedNames) {
    auto& sealer = RequestJiaMi::shareRequestManager();
    const auto envelope = backslashFree
                              ? sealer.sealParameterText(MyMD5::backslashFreeData(keys, values))
                              : sealer.KeyArr(keys, values, jsonNames, spacedNames);
    if (!envelope)
        qCWarning(lcHttp).noquote() << "请求失败~~" << actionOf(keys, values) << "(not sealed)";
    return envelope;
}

} // namespace

void PMHttpTool::sendSealed(const Plan& plan, const Deliver& deliver) {
    const auto envelope =
        sealed(plan.backslashFree, plan.keys, plan.values, plan.jsonNames, plan.spacedNames);
    if (!envelope) {
        ns::Dispatch::main(
            [plan, deliver] { deliverFailure(deliver(), plan, ServerClient::sealingError()); });
        return;
    }
    if (plan.overlay)
        LoadingOverlay::show(plan.title);
    auto [success, failure] = replyBlocks(plan, deliver);
    ServerClient().POST(plan.endpoint, *envelope, std::move(success), std::move(failure));
}

void PMHttpTool::sendFromWorker(const Plan& plan, const Deliver& deliver) {
    // The overlay comes with the first frame's other held work, before any outcome.
    if (plan.overlay)
        ns::FirstFrame::afterShown([title = plan.title] { LoadingOverlay::show(title); });
    auto [success, failure] = replyBlocks(plan, deliver);
    // The worker gets the parameters alone, nothing of the owner.
    ServerClient().POSTSealedOnWorker(
        plan.endpoint,
        [backslashFree = plan.backslashFree, keys = plan.keys, values = plan.values,
         jsonNames = plan.jsonNames, spacedNames = plan.spacedNames] {
            return sealed(backslashFree, keys, values, jsonNames, spacedNames);
        },
        std::move(success), std::move(failure));
}

std::pair<std::function<void(const ServerReply&)>, std::function<void(const ns::HttpError&)>>
PMHttpTool::replyBlocks(const Plan& plan, const Deliver& deliver) {
    const QString action = actionOf(plan.keys, plan.values);
    const bool overlay = plan.overlay;
    const Plan::Routing routing = plan.routing;
    return {[=](const ServerReply& reply) {
                qCDebug(lcHttp).noquote() << "请求成功~~" << action << reply.code;
                if (overlay)
                    LoadingOverlay::hide();
                const bool lost = (routing != Plan::Routing::None && reply.code == -1) ||
                                  (routing == Plan::Routing::MinusOneOrTwo && reply.code == -2);
                const Delivery delivery = deliver();
                if (delivery != Delivery::Delivered)
                    deliverFailure(delivery, plan, {});
                else if (lost)
                    plan.loginLost(reply);
                else
                    plan.success(reply);
                answered(action, reply.code);
            },
            [=](const ns::HttpError& error) {
                qCDebug(lcHttp).noquote() << "请求失败~~" << action << error.localizedDescription;
                if (overlay)
                    LoadingOverlay::hide();
                deliverFailure(deliver(), plan, error);
                answered(action, std::nullopt);
            }};
}
