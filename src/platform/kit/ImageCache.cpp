#include "platform/kit/ImageCache.h"

#include "platform/foundation/HttpClient.h"
#include "platform/ui/ImageView.h"

#include <QHash>
#include <QPointer>

namespace kit {

namespace {

const char* const kUrlProperty = "kitImageCacheUrl";
constexpr int kTimeoutMs = 30000;

QHash<QUrl, ui::Image>& cache() {
    static QHash<QUrl, ui::Image> images;
    return images;
}

} // namespace

void ImageCache::setImageWithURL(ui::ImageView* view, const QUrl& url,
                                 const ui::Image& placeholder) {
    view->setProperty(kUrlProperty, url);
    if (const ui::Image cached = cachedImage(url); !cached.isNull()) {
        view->setImage(cached);
        return;
    }
    view->setImage(placeholder);
    if (!url.isValid() || url.isEmpty())
        return;
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = kTimeoutMs;
    const QPointer<ui::ImageView> target(view);
    ns::HttpClient::send(
        request,
        [target, url](const ns::HttpResponse& response) {
            if (response.error || response.status != 200)
                return;
            const ui::Image image = ui::Image::imageWithData(response.body);
            if (image.isNull())
                return;
            cache().insert(url, image);
            if (target && target->property(kUrlProperty).toUrl() == url)
                target->setImage(image);
        },
        view);
}

ui::Image ImageCache::cachedImage(const QUrl& url) {
    return cache().value(url);
}

void ImageCache::clear() {
    cache().clear();
}

} // namespace kit
