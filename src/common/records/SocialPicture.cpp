/*
 * Downloads a picture from a web address and hands it to a completion. The address is checked
 * first, the download is deferred through FirstFrame::afterShown, and the io module runs it with
 * the class's time-out, size and redirect limits. Every outcome passes through one wrapper, which
 * drops it when the context is gone.
 */
#include "common/records/SocialPicture.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"

#include <QPointer>
#include <QUrl>

namespace {

constexpr int kMaxRedirects = 5;

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

void SocialPicture::fetch(const QString& url, Completion completion, QObject* context) {
    const QPointer<QObject> guard(context);
    // A QPointer cannot tell a null context from a destroyed one, so this flag keeps the
    // completion of a call without a context running.
    const bool guarded = context != nullptr;
    auto finish = [guard, guarded, completion = std::move(completion)](const ui::Image& image) {
        if (guarded && !guard)
            return;
        if (completion)
            completion(image);
    };

    const QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(address)) {
        ns::Dispatch::main([finish] { finish(ui::Image()); });
        return;
    }
    ns::FirstFrame::afterShown([address, finish] {
        io::IoProvider* module = io::io();
        if (!module) {
            ns::Dispatch::main([finish] { finish(ui::Image()); });
            return;
        }
        module->fetch(address, TimeoutMs, MaxBytes, kMaxRedirects,
                      [finish](const std::optional<QByteArray>& body) {
                          finish(body ? ui::Image::imageWithData(*body) : ui::Image());
                      });
    });
}
