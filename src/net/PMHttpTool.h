#pragma once

#include "net/RequestParams.h"
#include "net/ServerReply.h"
#include "platform/foundation/HttpClient.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// Sends a request's parameter arrays sealed to "do.php" under the server root and routes the
// reply by its code. Every method returns at once; the blocks run later on the main thread.
// The routed methods post to "do.php?v=<short version>", the plain one to "do.php".
class PMHttpTool {
public:
    using Success = std::function<void(const ServerReply&)>;
    using LoginFailure = std::function<void(const ServerReply&)>; // code -1 (and -2, see below)
    using Failure = std::function<void(const ns::HttpError&)>;    // may be empty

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
    // whose blocks these are: a reply that arrives after `context` is gone reaches no block
    // (the overlay is still hidden); with no context (nullptr) the blocks always run. Screens use
    // these; capture the screen strongly only where a reply must still act after it closed.
    static void postOhneHUDWithUrl(const QObject* context, const QString& url,
                                   const RequestParams& params, Success success,
                                   LoginFailure uniqueDeviceFailure, Failure failure = {});
    static void postWithUrl(const QObject* context, const QString& url, const RequestParams& params,
                            Success success, LoginFailure uniqueDeviceFailure, Failure failure);
    static void postWithUrlHUDTitle(const QObject* context, const QString& url,
                                    const QString& title, const RequestParams& params,
                                    Success success, LoginFailure uniqueDeviceFailure,
                                    Failure failure = {});
    static void postWithUrl(const QObject* context, const QString& url, const RequestParams& params,
                            Success success, Failure failure);

    // "<root>do.php?v=<short version>" and "<root>do.php".
    static QString versionedEndpoint(const QString& root);
    static QString plainEndpoint(const QString& root);

private:
    enum class Routing { None, MinusOne, MinusOneOrTwo };
    static void send(const QString& endpoint, const QStringList& keys, const QStringList& values,
                     bool overlay, const QString& title, Routing routing, Success success,
                     LoginFailure loginFailure, Failure failure, const QObject* context = nullptr,
                     const QStringList& jsonNames = {});
    static void sendSealed(const QString& endpoint, const QStringList& keys,
                           const QStringList& values, bool overlay, const QString& title,
                           Routing routing, const Success& success,
                           const LoginFailure& loginFailure, const Failure& failure,
                           const std::function<bool()>& alive, const QStringList& jsonNames);
};
