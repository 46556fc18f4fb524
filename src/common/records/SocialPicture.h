#pragma once

#include "platform/ui/Image.h"

#include <QObject>
#include <QString>
#include <functional>

// Fetches a member's picture from QQ, WeChat or Weibo to adopt it as avatar. The address comes
// from an outside service, so it is held to http or https, a time-out and a size limit, and the
// download never blocks the main thread.
class SocialPicture {
public:
    static constexpr int TimeoutMs = 15000;
    static constexpr qint64 MaxBytes = 2 * 1024 * 1024;

    using Completion = std::function<void(const ui::Image&)>;

    // The completion runs once, later, on the main thread: with the picture, or with a null image
    // when the address is not http or https, the download fails or times out, the body would
    // exceed MaxBytes or is not a picture. Redirects are followed only to http or https and
    // never from https to http. Dropped when `context` is destroyed first.
    static void fetch(const QString& url, Completion completion, QObject* context = nullptr);
};
