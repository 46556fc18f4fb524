#include "platform/foundation/HttpClient.h"

#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <utility>

namespace ns {

namespace {

QNetworkAccessManager*& managerSlot() {
    static QNetworkAccessManager* manager = nullptr;
    return manager;
}

// Requests still under way when the application goes end with their manager at the start of its
// teardown, their completions dropped. Left to the application's own teardown, the manager and
// what Qt's network thread still had for it were never freed (a reset connection's retry in
// flight), and a completion could run into half-destroyed screens.
void endRequestsInFlight() {
    QNetworkAccessManager* manager = std::exchange(managerSlot(), nullptr);
    if (!manager)
        return;
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
        QObject::disconnect(reply, &QNetworkReply::finished, reply, nullptr);
    delete manager;
}

QNetworkAccessManager& mainManager() {
    QNetworkAccessManager*& manager = managerSlot();
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        qAddPostRoutine(endRequestsInFlight);
    }
    return *manager;
}

QNetworkRequest toQt(const HttpRequest& request) {
    QNetworkRequest qreq(request.url);
    for (const auto& [name, value] : request.headers)
        qreq.setRawHeader(name, value);
    qreq.setTransferTimeout(request.timeoutMs);
    qreq.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                      QNetworkRequest::AlwaysNetwork);
    qreq.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    qreq.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    qreq.setAttribute(QNetworkRequest::HttpPipeliningAllowedAttribute, false);
    return qreq;
}

QNetworkReply* start(QNetworkAccessManager& manager, const HttpRequest& request) {
    const QNetworkRequest qreq = toQt(request);
    if (request.method == "GET")
        return manager.get(qreq);
    if (request.method == "DELETE")
        return manager.deleteResource(qreq);
    if (request.method == "HEAD")
        return manager.head(qreq);
    return manager.sendCustomRequest(qreq, request.method, request.body);
}

int codeFor(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return HttpClient::TimedOut;
    case QNetworkReply::ConnectionRefusedError: return HttpClient::CannotConnectToHost;
    case QNetworkReply::HostNotFoundError: return HttpClient::CannotFindHost;
    case QNetworkReply::RemoteHostClosedError: return HttpClient::NetworkConnectionLost;
    case QNetworkReply::SslHandshakeFailedError: return HttpClient::SecureConnectionFailed;
    case QNetworkReply::ProtocolUnknownError: return HttpClient::BadURL;
    default: return HttpClient::Unknown;
    }
}

HttpResponse collect(QNetworkReply* reply) {
    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    const QByteArray contentType = reply->rawHeader("Content-Type");
    const QList<QByteArray> parts = contentType.split(';');
    response.mimeType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        if (part.toLower().startsWith("charset="))
            response.charset = part.mid(8).trimmed().toLower().replace("\"", "");
    }
    // An HTTP status is an answer, not a failure of the exchange; the caller judges it.
    if (reply->error() != QNetworkReply::NoError && response.status == 0)
        response.error = HttpClient::errorWithCode(codeFor(reply->error()));
    return response;
}

} // namespace

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString HttpResponse::bodyText() const {
    if (charset.isEmpty() || charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(body);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return QString::fromUtf8(body);
    return decoder.decode(body);
}

HttpError HttpClient::errorWithCode(int code) {
    QString text;
    switch (code) {
    case TimedOut: text = QStringLiteral("请求超时。"); break;
    case CannotFindHost: text = QStringLiteral("未能找到使用指定主机名的服务器。"); break;
    case CannotConnectToHost: text = QStringLiteral("未能连接到服务器。"); break;
    case NetworkConnectionLost: text = QStringLiteral("网络连接已中断。"); break;
    case SecureConnectionFailed:
        text = QStringLiteral("发生了 SSL 错误，无法建立与该服务器的安全连接。");
        break;
    case BadURL: text = QStringLiteral("URL 无效。"); break;
    case Cancelled: text = QStringLiteral("已取消"); break;
    default: text = QStringLiteral("发生了未知错误。"); break;
    }
    return HttpError{QStringLiteral("NSURLErrorDomain"), code, text};
}

void HttpClient::send(const HttpRequest& request, Completion completion, QObject* context) {
    QNetworkReply* reply = start(mainManager(), request);
    QPointer<QObject> guard(context);
    const bool guarded = context != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, guard, guarded, completion = std::move(completion)] {
                         reply->deleteLater();
                         if (guarded && !guard)
                             return;
                         if (completion)
                             completion(collect(reply));
                     });
}

HttpResponse HttpClient::sendBlocking(const HttpRequest& request) {
    Q_ASSERT(!Dispatch::isMainThread());
    QNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkReply* reply = start(manager, request);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    HttpResponse response = collect(reply);
    delete reply;
    return response;
}

} // namespace ns
