#pragma once

#include "platform/ui/Image.h"

#include <QUrl>

namespace ui {
class ImageView;
}

namespace kit {

// Pictures from the image host for image views: the placeholder at once, the picture once it
// has arrived (kept in memory for the process, keyed by address). A view that is gone, or that
// was given another address meanwhile, is left alone. Main thread only.
class ImageCache {
public:
    static void setImageWithURL(ui::ImageView* view, const QUrl& url, const ui::Image& placeholder);
    // The picture kept for the address; a null image when none has arrived.
    static ui::Image cachedImage(const QUrl& url);
    static void clear();
};

} // namespace kit
