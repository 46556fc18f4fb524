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
#include "platform/ui/ViewController.h"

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

std::function<void(const QString&)>& answerObserver() {
    static std::function<void(const QString&)> observer;
    return observer;
}

// The log-in a request is sent under: the count of the member's log-in when it carries the
// stored token, nothing for a request made without one (before a log-in, an empty token).
std::optional<quint64> logInOf(const QStringList& keys, const QStringList& values) {
    const qsizetype i = keys.lastIndexOf(QStringLiteral("token"));
    const auto token = Config::token();
    if (i < 0 || !token || token->isEmpty() || values.value(i) != *token)
        return std::nullopt;
    return LogInCount::current();
}

} // namespace

void PMHttpTool::whenAnswered(std::function<void(const QString& action)> observer) {
    answerObserver() = std::move(observer);
}

void PMHttpTool::answered(const QString& action) {
    // A copy: the observer may remove itself.
    if (const auto observer = answerObserver())
        observer(action);
}

QString PMHttpTool::versionedEndpoint(const QString& root) {
    return root + QStringLiteral("do.php?v=") + ns::Bundle::shortVersion();
}

QString PMHttpTool::plainEndpoint(const QString& root) {
    return root + QStringLiteral("do.php");
}

void PMHttpTool::deliverFailure(Delivery delivery, const Failure& failure,
                                const ns::HttpError& error) {
    if (!failure || delivery == Delivery::Dropped)
        return;
    if (delivery == Delivery::LogInEnded) {
        qCDebug(lcHttp) << "the request's log-in has ended";
        failure(ServerClient::logInEndedError());
        return;
    }
    failure(error);
}

void PMHttpTool::send(Owner owner, Road road, const RequestParams& params, Outcomes o) {
    const bool ownClient = road == Road::OwnClient || road == Road::InlineEnvelope;
    const bool overlay = road == Road::Overlay || road == Road::TitledOverlay;
    // The own client's replies all go to the screen, unless the call has the tool read the
    // code (a refusal text): then a lost log-in is routed as on the other roads.
    const Routing routing = road == Road::Overlay                ? Routing::MinusOneOrTwo
                            : !ownClient || !o.refusal.isEmpty() ? Routing::MinusOne
                                                                 : Routing::None;
    // The owner while it lives (its blocks only run then): the one who shows the policies.
    const QPointer<QObject> context(const_cast<QObject*>(owner.context));
    const std::shared_ptr<const QObject> held = owner.held;
    auto presenter = [context, held]() -> Presenter* {
        QObject* who = context ? context.data() : const_cast<QObject*>(held.get());
        return dynamic_cast<Presenter*>(who);
    };
    Success success = [o, presenter](const ServerReply& reply) {
        const bool accepted = reply.code == 1 && (!o.accepts || o.accepts(reply));
        if (o.refusal.isEmpty() || accepted) {
            if (o.success)
                o.success(reply);
            return;
        }
        if (o.refused)
            o.refused(reply);
        if (auto* p = presenter())
            p->presentRefusal(reply.refusalText(o.refusal));
    };
    LoginFailure loginLost = [o, presenter](const ServerReply& reply) {
        if (o.onLoginLost)
            o.onLoginLost(reply);
        if (auto* p = presenter())
            p->presentLoginLost(reply, o.loginLost);
    };
    Failure failed = [o, presenter](const ns::HttpError& error) {
        if (o.onTransportFailed)
            o.onTransportFailed(error);
        if (ServerClient::isLogInEnded(error))
            return;
        if (auto* p = presenter())
            p->presentTransportFailure(error, o.transportFailed);
    };
    const QString root = Deployment::serverRoot();
    post(ownClient ? plainEndpoint(root) : versionedEndpoint(root), params.names(), params.values(),
         overlay, road == Road::TitledOverlay ? o.title : QString(), routing, std::move(success),
         std::move(loginLost), std::move(failed), std::move(owner),
         {params.jsonNames(), params.spacedNames(), road == Road::InlineEnvelope});
}

void PMHttpTool::post(const QString& endpoint, const QStringList& keys, const QStringList& values,
                      bool overlay, const QString& title, Routing routing, Success success,
                      LoginFailure loginFailure, Failure failure, Owner owner, const Kinds& kinds) {
    // A request tied to a context that is gone (or a screen whose views went with its window)
    // reaches none of its blocks; one without a context always does. The guard belongs to the
    // context: it is ended while the context lives, whether or not its views are gone.
    const QPointer<QObject> context(const_cast<QObject*>(owner.context));
    const bool tied = owner.context != nullptr;
    const std::shared_ptr<const QObject> held = tied ? nullptr : owner.held;
    TapGuard* guard = tied || held ? owner.guard : nullptr;
    if (guard && !guard->claimForSend()) {
        qCDebug(lcHttp).noquote() << "not sent~~" << actionOf(keys, values)
                                  << "(its tap's request is under way)";
        return;
    }
    // A reply to a log-in that has ended stores and shows nothing of the member: to the owner
    // it is no reply, told to its failure block alone (what waits on the request ends: a list's
    // indicator, a screen's own notice), with no alert or notice of the tool's.
    const std::optional<quint64> logIn = logInOf(keys, values);
    const Settle settle = [context, tied, guard, held, logIn] {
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
    // Sealed (and sent) once the start's first screen is shown, in the order given.
    ns::FirstFrame::afterShown([=] {
        sendSealed(endpoint, keys, values, overlay, title, routing, success, loginFailure, failure,
                   settle, kinds);
    });
}

void PMHttpTool::sendSealed(const QString& endpoint, const QStringList& keys,
                            const QStringList& values, bool overlay, const QString& title,
                            Routing routing, const Success& success,
                            const LoginFailure& loginFailure, const Failure& failure,
                            const Settle& settle, const Kinds& kinds) {
    const QString action = actionOf(keys, values);
    auto& sealer = RequestJiaMi::shareRequestManager();
    const auto envelope = kinds.backslashFree
                              ? sealer.sealParameterText(MyMD5::backslashFreeData(keys, values))
                              : sealer.KeyArr(keys, values, kinds.json, kinds.spaced);
    if (!envelope) {
        qCWarning(lcHttp).noquote() << "请求失败~~" << action << "(not sealed)";
        ns::Dispatch::main(
            [failure, settle] { deliverFailure(settle(), failure, ServerClient::sealingError()); });
        return;
    }
    if (overlay)
        LoadingOverlay::show(title);

    ServerClient().POST(
        endpoint, *envelope,
        [=](const ServerReply& reply) {
            qCDebug(lcHttp).noquote() << "请求成功~~" << action << reply.code;
            if (overlay)
                LoadingOverlay::hide();
            const bool loginLost = (routing != Routing::None && reply.code == -1) ||
                                   (routing == Routing::MinusOneOrTwo && reply.code == -2);
            const Delivery delivery = settle();
            if (delivery != Delivery::Delivered) {
                deliverFailure(delivery, failure, {});
            } else if (loginLost) {
                if (loginFailure)
                    loginFailure(reply);
            } else if (success) {
                success(reply);
            }
            answered(action);
        },
        [=](const ns::HttpError& error) {
            qCDebug(lcHttp).noquote() << "请求失败~~" << action << error.localizedDescription;
            if (overlay)
                LoadingOverlay::hide();
            deliverFailure(settle(), failure, error);
            answered(action);
        });
}
