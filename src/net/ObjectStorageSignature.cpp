/*
 * Gets each storage signature from the application server. upAliOss runs on a worker thread and
 * fetches the device identifier and token from the main thread. It seals them with the six inputs
 * into the backslash-free parameter text, posts that to do.php while blocking, and extracts
 * data.token from the trimmed reply. getAliOSS points the shared storage client at such a
 * provider.
 */
#include "net/ObjectStorageSignature.h"

#include "net/Config.h"
#include "net/Deployment.h"
#include "net/MyMD5.h"
#include "net/RequestJiaMi.h"
#include "net/RequestParams.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Json.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSemaphore>

Q_LOGGING_CATEGORY(lcSignature, "pollmint.signature")

namespace {

struct Identity {
    QString duid;
    QString token;
};

// The settings store and the device identifier belong to the main thread: read them there and
// wait, no longer than the request itself may take.
std::optional<Identity> identityFromMainThread() {
    // Without an application object nothing can run the main-thread block, so the function answers
    // nothing at once instead of waiting out the time-out.
    if (!QCoreApplication::instance())
        return std::nullopt;
    struct Shared {
        QSemaphore done;
        Identity identity;
    };
    // The state is shared so the block can still write into it and release after a time-out has
    // made this function return.
    auto shared = std::make_shared<Shared>();
    ns::Dispatch::main([shared] {
        shared->identity = {MyMD5::duid(), Config::token().value_or(QString())};
        shared->done.release();
    });
    // Waits at most TimeoutMs, which is 50 000 ms.
    if (!shared->done.tryAcquire(1, ObjectStorageSignature::TimeoutMs))
        return std::nullopt;
    return shared->identity;
}

} // namespace

std::optional<QString> ObjectStorageSignature::upAliOss(const QString& method, const QString& md5,
                                                        const QString& contentType,
                                                        const QString& date,
                                                        const QString& ossHeaders,
                                                        const QString& resource) {
    // Here the wait below would block the very loop that must run the identity block, so it could
    // only end by timing out.
    if (ns::Dispatch::isMainThread()) {
        qCWarning(lcSignature) << "getCSToken refused on the main thread";
        return std::nullopt;
    }
    const auto identity = identityFromMainThread();
    if (!identity)
        return std::nullopt;

    // The member head is read on the main thread (above); the rest is this request's own.
    const auto params = RequestParams()
                            .add(QStringLiteral("action"), QStringLiteral("getCSToken"))
                            .add(QStringLiteral("duid"), identity->duid)
                            .add(QStringLiteral("token"), identity->token)
                            .add(QStringLiteral("method"), method)
                            .add(QStringLiteral("md5"), md5)
                            .add(QStringLiteral("contentType"), contentType)
                            .add(QStringLiteral("date"), date)
                            .add(QStringLiteral("ossHeaders"), ossHeaders)
                            .add(QStringLiteral("resource"), resource);
    // A failed seal sends nothing.
    const auto envelope = RequestJiaMi::shareRequestManager().sealParameterText(
        MyMD5::backslashFreeData(params.names(), params.values()));
    if (!envelope) {
        qCWarning(lcSignature) << "getCSToken could not be sealed";
        return std::nullopt;
    }

    ns::HttpRequest request;
    request.method = "POST";
    request.url = QUrl(Deployment::serverRoot() + QStringLiteral("do.php"));
    request.body = envelope->toUtf8();
    // The total wait can reach twice TimeoutMs: 50 s for the identity plus 50 s for the request,
    // so 100 s.
    request.timeoutMs = TimeoutMs;
    const ns::HttpResponse response = ns::HttpClient::sendBlocking(request);
    if (response.error) {
        qCInfo(lcSignature) << "getCSToken failed:" << response.error->code;
        return std::nullopt;
    }

    // A body that does not parse yields an undefined value, which the check below rejects.
    const auto json =
        ns::Json::parse(RequestJiaMi::getTrimText(QString::fromUtf8(response.body)).toUtf8());
    const QJsonValue token =
        json ? json->toObject().value(u"data").toObject().value(u"token") : QJsonValue();
    // A numeric token is accepted as well and turned into its text by ns::Json::text.
    if (!token.isString() && !token.isDouble()) {
        qCInfo(lcSignature) << "getCSToken answered no token; status" << response.status;
        return std::nullopt;
    }
    return ns::Json::text(token);
}

void ObjectStorageSignature::getAliOSS(svc::ObjectStorageClient::SignatureProvider provider) {
    auto& client = svc::ObjectStorageClient::sharedClient();
    // Already ends with "/" through withSlash.
    client.setDefaultBucketHostName(Deployment::staticHost());
    client.setDefaultBucketAcl(svc::ObjectStorageClient::AclPublicRead);
    client.setSignatureProvider(std::move(provider));
}
