#pragma once

#include "net/RequestParams.h"
#include "net/ServerReply.h"
#include "net/TapGuard.h"
#include "platform/foundation/HttpClient.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Sends a request's parameter arrays sealed to "do.php" under the server root and routes the
// reply by its code. Every method returns at once; the blocks run later on the main thread.
// The routed methods post to "do.php?v=<short version>", the plain one to "do.php".
class PMHttpTool {
public:
    using Success = std::function<void(const ServerReply&)>;
    using LoginFailure = std::function<void(const ServerReply&)>; // code -1 (and -2, see below)
    using Failure = std::function<void(const ns::HttpError&)>;    // may be empty

    // Whose blocks these are: the screen (or other object), and optionally the screen's tap
    // guard, which must belong to it. The tool holds the guard from the call on and ends it
    // on every outcome, before the outcome's block runs (TapGuard).
    // A screen whose blocks must run even after it closed is held strongly with its guard:
    // no context, the blocks always run, and the tool keeps the screen until the outcome.
    struct Owner {
        Owner(const QObject* context) : context(context) {}
        Owner(const QObject* context, TapGuard& guard) : context(context), guard(&guard) {}
        Owner(std::shared_ptr<const QObject> held, TapGuard& guard)
            : guard(&guard), held(std::move(held)) {}
        const QObject* context = nullptr;
        TapGuard* guard = nullptr;
        std::shared_ptr<const QObject> held;
    };

    // No overlay; code -1 goes to uniqueDeviceFailure, everything else to success.
    static void postOhneHUDWithUrl(const QString& url, const QStringList& keys,
                                   const QStringList& values, Success success,
                                   LoginFailure uniqueDeviceFailure, Failure failure = {});
    // The overlay with an empty title; codes -1 and -2 go to uniqueDeviceFailure. The overlay
    // is hidden before any block runs.
    static void postWithUrl(const QString& url, const QStringList& keys, const QStringList& values,
                            Success success, LoginFailure uniqueDeviceFailure, Failure failure);
    // The overlay with the given title; code -1 goes to uniqueDeviceFailure.
    static void postWithUrlHUDTitle(const QString& url, const QString& title,
                                    const QStringList& keys, const QStringList& values,
                                    Success success, LoginFailure uniqueDeviceFailure,
                                    Failure failure = {});
    // No overlay, no routing: every reply goes to success.
    static void postWithUrl(const QString& url, const QStringList& keys, const QStringList& values,
                            Success success, Failure failure);

    // The same four roads with the parameters as one list and the screen (or other object)
    // whose blocks these are: a reply that arrives after the context is gone reaches no block
    // (the overlay is still hidden); with no context (nullptr) the blocks always run. Screens use
    // these; capture the screen strongly only where a reply must still act after it closed.
    // A tap's request passes its guard with the screen: `{this, saveTap_}`.
    static void postOhneHUDWithUrl(Owner owner, const QString& url, const RequestParams& params,
                                   Success success, LoginFailure uniqueDeviceFailure,
                                   Failure failure = {});
    static void postWithUrl(Owner owner, const QString& url, const RequestParams& params,
                            Success success, LoginFailure uniqueDeviceFailure, Failure failure);
    static void postWithUrlHUDTitle(Owner owner, const QString& url, const QString& title,
                                    const RequestParams& params, Success success,
                                    LoginFailure uniqueDeviceFailure, Failure failure = {});
    static void postWithUrl(Owner owner, const QString& url, const RequestParams& params,
                            Success success, Failure failure);

    // "<root>do.php?v=<short version>" and "<root>do.php".
    static QString versionedEndpoint(const QString& root);
    static QString plainEndpoint(const QString& root);

private:
    enum class Routing { None, MinusOne, MinusOneOrTwo };
    // What goes into the sealed text besides names and values.
    struct Kinds {
        QStringList json;
        QStringList spaced;
    };
    // Runs before each outcome's block: ends the guard and answers whether the blocks run.
    using Settle = std::function<bool()>;
    static void send(const QString& endpoint, const QStringList& keys, const QStringList& values,
                     bool overlay, const QString& title, Routing routing, Success success,
                     LoginFailure loginFailure, Failure failure, Owner owner = {nullptr},
                     const Kinds& kinds = {});
    static void sendSealed(const QString& endpoint, const QStringList& keys,
                           const QStringList& values, bool overlay, const QString& title,
                           Routing routing, const Success& success,
                           const LoginFailure& loginFailure, const Failure& failure,
                           const Settle& settle, const Kinds& kinds);
};
