/*
 * Fetches an image over HTTP or HTTPS through one shared network manager and reports it to a
 * completion, with an empty image on any failure. Addresses that are not web addresses are refused
 * up front, and a redirect to one is aborted. A download larger than MaxBytes is cut off. When a
 * context object is given, the completion is skipped once that object has been destroyed.
 */
#include "common/PlatformPicture.h"

#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <memory>

namespace {

constexpr int kMaxRedirects = 5;

QNetworkAccessManager& manager() {
    // Created on first use and parented to the application object. Its redirect policy refuses a
    // redirect from https down to http.
    static QNetworkAccessManager* instance = [] {
        auto* m = new QNetworkAccessManager(QCoreApplication::instance());
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return m;
    }();
    return *instance;
}

// A host is required as well as the scheme, so an address such as "http:foo" is refused.
bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

void PlatformPicture::fetch(const QString& url, Completion completion, QObject* context) {
    const QPointer<QObject> guard(context);
    // Whether a context was passed at all. With no context the completion always runs; with one,
    // its destruction nulls the QPointer and the completion is skipped.
    const bool guarded = context != nullptr;
    auto finish = [guard, guarded, completion = std::move(completion)](const ui::Image& image) {
        if (guarded && !guard)
            return;
        if (completion)
            completion(image);
    };

    const QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address)) {
        // The refusal is handed to the main dispatch rather than finished inside this call.
        ns::Dispatch::main([finish] { finish(ui::Image()); });
        return;
    }

    QNetworkRequest request(address);
    request.setTransferTimeout(TimeoutMs);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = manager().get(request);
    // A size of 0 means the read buffer is unlimited, so the byte limit is kept by checkSize and
    // by the check after readAll.
    reply->setReadBufferSize(0);

    auto tooLarge = std::make_shared<bool>(false);
    // Aborts once the received bytes or the announced total exceed MaxBytes. The shared flag makes
    // it abort only once and lets the finished handler reject the aborted reply.
    auto checkSize = [reply, tooLarge](qint64 received, qint64 total) {
        if (!*tooLarge && (received > MaxBytes || total > MaxBytes)) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (!isWebAddress(target))
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLarge, finish] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Only a 2xx status counts: a reply with no HTTP status reads as 0 and fails as well.
        if (*tooLarge || reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            finish(ui::Image());
            return;
        }
        const QByteArray body = reply->readAll();
        // The body size is checked once more before decoding, so an oversize body still yields an
        // empty image.
        finish(body.size() > MaxBytes ? ui::Image() : ui::Image::imageWithData(body));
    });
}
