#include "net/PMHttpTool.h"

#include "platform/ui/ViewController.h"

#include "net/LoadingOverlay.h"
#include "net/RequestJiaMi.h"
#include "net/ServerClient.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/ui/ViewController.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcHttp, "pollmint.http")

namespace {

// Only the action is logged: values may hold tokens, passwords or codes.
QString actionOf(const QStringList& keys, const QStringList& values) {
    const qsizetype i = keys.indexOf(QStringLiteral("action"));
    return i >= 0 ? values.value(i) : QString();
}

} // namespace

QString PMHttpTool::versionedEndpoint(const QString& root) {
    return root + QStringLiteral("do.php?v=") + ns::Bundle::shortVersion();
}

QString PMHttpTool::plainEndpoint(const QString& root) {
    return root + QStringLiteral("do.php");
}

void PMHttpTool::postOhneHUDWithUrl(const QString& url, const QStringList& keys,
                                    const QStringList& values, Success success,
                                    LoginFailure uniqueDeviceFailure, Failure failure) {
    send(versionedEndpoint(url), keys, values, false, {}, Routing::MinusOne, std::move(success),
         std::move(uniqueDeviceFailure), std::move(failure));
}

void PMHttpTool::postWithUrl(const QString& url, const QStringList& keys, const QStringList& values,
                             Success success, LoginFailure uniqueDeviceFailure, Failure failure) {
    send(versionedEndpoint(url), keys, values, true, QString(), Routing::MinusOneOrTwo,
         std::move(success), std::move(uniqueDeviceFailure), std::move(failure));
}

void PMHttpTool::postWithUrlHUDTitle(const QString& url, const QString& title,
                                     const QStringList& keys, const QStringList& values,
                                     Success success, LoginFailure uniqueDeviceFailure,
                                     Failure failure) {
    send(versionedEndpoint(url), keys, values, true, title, Routing::MinusOne, std::move(success),
         std::move(uniqueDeviceFailure), std::move(failure));
}

void PMHttpTool::postWithUrl(const QString& url, const QStringList& keys, const QStringList& values,
                             Success success, Failure failure) {
    send(plainEndpoint(url), keys, values, false, {}, Routing::None, std::move(success), {},
         std::move(failure));
}

void PMHttpTool::postOhneHUDWithUrl(Owner owner, const QString& url, const RequestParams& params,
                                    Success success, LoginFailure uniqueDeviceFailure,
                                    Failure failure) {
    send(versionedEndpoint(url), params.names(), params.values(), false, {}, Routing::MinusOne,
         std::move(success), std::move(uniqueDeviceFailure), std::move(failure), owner,
         {params.jsonNames(), params.spacedNames()});
}

void PMHttpTool::postWithUrl(Owner owner, const QString& url, const RequestParams& params,
                             Success success, LoginFailure uniqueDeviceFailure, Failure failure) {
    send(versionedEndpoint(url), params.names(), params.values(), true, QString(),
         Routing::MinusOneOrTwo, std::move(success), std::move(uniqueDeviceFailure),
         std::move(failure), owner, {params.jsonNames(), params.spacedNames()});
}

void PMHttpTool::postWithUrlHUDTitle(Owner owner, const QString& url, const QString& title,
                                     const RequestParams& params, Success success,
                                     LoginFailure uniqueDeviceFailure, Failure failure) {
    send(versionedEndpoint(url), params.names(), params.values(), true, title, Routing::MinusOne,
         std::move(success), std::move(uniqueDeviceFailure), std::move(failure), owner,
         {params.jsonNames(), params.spacedNames()});
}

void PMHttpTool::postWithUrl(Owner owner, const QString& url, const RequestParams& params,
                             Success success, Failure failure) {
    send(plainEndpoint(url), params.names(), params.values(), false, {}, Routing::None,
         std::move(success), {}, std::move(failure), owner,
         {params.jsonNames(), params.spacedNames()});
}

void PMHttpTool::send(const QString& endpoint, const QStringList& keys, const QStringList& values,
                      bool overlay, const QString& title, Routing routing, Success success,
                      LoginFailure loginFailure, Failure failure, Owner owner, const Kinds& kinds) {
    // A request tied to a context that is gone (or a screen whose views went with its window)
    // reaches none of its blocks; one without a context always does. The guard belongs to the
    // context: it is ended while the context lives, whether or not its views are gone.
    const QPointer<QObject> context(const_cast<QObject*>(owner.context));
    const bool tied = owner.context != nullptr;
    const std::shared_ptr<const QObject> held = tied ? nullptr : owner.held;
    TapGuard* guard = tied || held ? owner.guard : nullptr;
    if (guard)
        guard->hold();
    const Settle settle = [context, tied, guard, held] {
        if (!tied) {
            if (guard)
                guard->end();
            return true;
        }
        if (context.isNull())
            return false;
        if (guard)
            guard->end();
        const auto* screen = dynamic_cast<const ui::ViewController*>(context.data());
        return !screen || !screen->isViewGone();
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
    const auto envelope =
        RequestJiaMi::shareRequestManager().KeyArr(keys, values, kinds.json, kinds.spaced);
    if (!envelope) {
        qCWarning(lcHttp).noquote() << "请求失败~~" << action << "(not sealed)";
        ns::Dispatch::main([failure, settle] {
            if (settle() && failure)
                failure(ServerClient::sealingError());
        });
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
            if (!settle())
                return;
            if (loginLost) {
                if (loginFailure)
                    loginFailure(reply);
            } else if (success) {
                success(reply);
            }
        },
        [=](const ns::HttpError& error) {
            qCDebug(lcHttp).noquote() << "请求失败~~" << action << error.localizedDescription;
            if (overlay)
                LoadingOverlay::hide();
            if (settle() && failure)
                failure(error);
        });
}
