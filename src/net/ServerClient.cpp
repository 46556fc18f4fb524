/*
 * Builds the server's POST requests and turns each response into a ServerReply or an HttpError.
 * POST and POSTSealedOnWorker take request()'s method, body and headers, add this client's
 * timeout, and pass the exchange to ns::HttpClient with a completion made by settle. settle calls
 * read, which runs validate's checks before it parses the body. The default timeout is the only
 * state that clients share.
 */
#include "net/ServerClient.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Screen.h"

#include <QLocale>
#include <atomic>
#include <variant>

namespace {

// Weights the UI languages in order: 1 for the first, 0.1 less for each next one, stopping once
// the weight falls below 0.5. For ["zh-Hans-CN", "en"] the result is "zh-Hans-CN;q=1, en;q=0.9".
QByteArray acceptLanguage() {
    QStringList parts;
    const QStringList languages = QLocale().uiLanguages();
    double q = 1.0;
    for (const QString& language : languages) {
        if (q < 0.5)
            break;
        parts << QStringLiteral("%1;q=%2").arg(language, QString::number(q, 'g', 1));
        q -= 0.1;
    }
    return parts.join(QStringLiteral(", ")).toUtf8();
}

// The same system version and scale as the device report ("uploadDevice") gives.
QByteArray userAgent() {
    return QStringLiteral("%1/%2 (%3; iOS %4; Scale/%5)")
        .arg(ns::Bundle::executableName(), ns::Bundle::bundleVersion(), QStringLiteral("Desktop"),
             ui::Device::currentDevice().systemVersion(),
             QString::number(ui::Screen::mainScreen().scale(), 'f', 2))
        .toUtf8();
}

// The server answered, but not as asked: it may have taken the request.
ns::HttpError requestFailed(const QString& reason) {
    return ns::HttpError{QStringLiteral("com.alamofire.error.serialization.response"), -1011,
                         QStringLiteral("Request failed: %1").arg(reason), true};
}

// Any status not listed here, 302 for example, reads as "error".
QString statusReason(int status) {
    switch (status) {
    case 400:
        return QStringLiteral("bad request");
    case 401:
        return QStringLiteral("unauthorized");
    case 403:
        return QStringLiteral("forbidden");
    case 404:
        return QStringLiteral("not found");
    case 500:
        return QStringLiteral("internal server error");
    case 501:
        return QStringLiteral("unimplemented");
    case 502:
        return QStringLiteral("bad gateway");
    case 503:
        return QStringLiteral("service unavailable");
    default:
        return QStringLiteral("error");
    }
}

// Atomic, so setting it needs no lock against clients being constructed elsewhere. An existing
// client keeps the value it copied when it was made.
std::atomic<int> gDefaultTimeoutMs{60000};

} // namespace

void ServerClient::setDefaultTimeoutMs(int ms) {
    gDefaultTimeoutMs = ms;
}

int ServerClient::defaultTimeoutMs() {
    return gDefaultTimeoutMs;
}

ns::HttpRequest ServerClient::request(const QString& url, const QString& envelope) {
    ns::HttpRequest req;
    req.method = "POST";
    req.url = QUrl(url);
    req.body = envelope.toUtf8();
    req.headers = {
        {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
        {"Accept-Language", acceptLanguage()},
        {"User-Agent", userAgent()},
    };
    return req;
}

// The first failing check decides. A transport error passes through as it is. Next comes a status
// outside 200–299, so 404 gives "Request failed: not found (404)". Last comes any content type
// other than exactly text/html.
std::optional<ns::HttpError> ServerClient::validate(const ns::HttpResponse& response) {
    if (response.error)
        return response.error;
    if (response.status < 200 || response.status > 299)
        return requestFailed(
            QStringLiteral("%1 (%2)").arg(statusReason(response.status)).arg(response.status));
    if (response.mimeType != "text/html")
        return requestFailed(QStringLiteral("unacceptable content-type: %1")
                                 .arg(QString::fromLatin1(response.mimeType)));
    return std::nullopt;
}

std::variant<ServerReply, ns::HttpError> ServerClient::read(const ns::HttpResponse& response) {
    if (auto error = validate(response))
        return *error;
    // A body that is not JSON, JSON that is not an object, and an object whose code fromJson
    // refuses all end in the one format error below.
    const auto json = ns::Json::parse(response.bodyText().toUtf8());
    if (json) {
        if (auto reply = ServerReply::fromJson(*json))
            return *reply;
    }
    return ns::HttpError{QStringLiteral("NSCocoaErrorDomain"), 3840,
                         QStringLiteral("未能读取数据，因为它的格式不正确。"), true};
}

ns::HttpError ServerClient::sealingError() {
    return ns::HttpError{QStringLiteral("PollmintErrorDomain"), -2000,
                         QStringLiteral("请求无法加密，未发送。")};
}

ns::HttpClient::Completion ServerClient::settle(Success success, Failure failure) {
    // An empty callback drops its outcome, and at most one of the two runs per response.
    return [success = std::move(success), failure = std::move(failure)](const ns::HttpResponse& r) {
        auto outcome = read(r);
        if (auto* reply = std::get_if<ServerReply>(&outcome)) {
            if (success)
                success(*reply);
        } else if (failure) {
            failure(std::get<ns::HttpError>(outcome));
        }
    };
}

void ServerClient::POST(const QString& url, const QString& envelope, Success success,
                        Failure failure, QObject* context) const {
    ns::HttpRequest req = request(url, envelope);
    // Read at each send, so a changed timeoutMs affects later sends only.
    req.timeoutMs = timeoutMs;
    ns::HttpClient::send(req, settle(std::move(success), std::move(failure)), context);
}

void ServerClient::POSTSealedOnWorker(const QString& url, Seal seal, Success success,
                                      Failure failure) const {
    // Headers are built here on the calling thread, with an empty body. The worker only runs seal
    // and copies the form with the sealed body set, so a seal that gives nothing sends nothing and
    // reports sealingError through failure.
    ns::HttpRequest form = request(url, QString());
    form.timeoutMs = timeoutMs;
    ns::HttpClient::sendMadeOnWorker(
        [form, seal = std::move(seal)]() -> std::variant<ns::HttpRequest, ns::HttpError> {
            const auto envelope = seal();
            if (!envelope)
                return sealingError();
            ns::HttpRequest sealed = form;
            sealed.body = envelope->toUtf8();
            return sealed;
        },
        settle(std::move(success), std::move(failure)));
}
