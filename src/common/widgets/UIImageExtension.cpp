/*
 * Builds new ui::Image values from a colour, from another image or from a video's first frame.
 * Each result has scale 1. Null or unusable input gives a null image rather than an error.
 */
#include "common/widgets/UIImageExtension.h"

#include "platform/services/MediaTools.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace UIImageExtension {

ui::Image imageWithColor(const ui::Color& color) {
    QImage pixels(1, 1, QImage::Format_ARGB32);
    pixels.fill(color.toQColor());
    return ui::Image(std::move(pixels), 1.0);
}

ui::Image scaleImage(const ui::Image& image, double factor) {
    // A zero or negative factor gives a null image rather than an empty drawing.
    if (image.isNull() || factor <= 0)
        return {};
    const ui::Size points = image.size();
    // Each side is rounded and kept at least 1 pixel. A 100 x 3 point image at factor 0.1 becomes
    // 10 x 1, not 10 x 0.
    const QSize target(std::max(1, static_cast<int>(std::lround(points.width * factor))),
                       std::max(1, static_cast<int>(std::lround(points.height * factor))));
    QImage pixels(target, QImage::Format_ARGB32_Premultiplied);
    // The target starts transparent, so transparent pixels of the source stay transparent after
    // drawing over it.
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), target), image.toQImage());
    // Painting must end before the QImage is moved into the result.
    painter.end();
    return ui::Image(std::move(pixels), 1.0);
}

ui::Image getImage(const QUrl& videoUrl) {
    if (!videoUrl.isLocalFile())
        return {};
    const QByteArray png = svc::MediaTools::firstFramePng(videoUrl.toLocalFile());
    // An empty PNG means no frame could be made, so a null image is returned.
    return png.isEmpty() ? ui::Image() : ui::Image::imageWithData(png, 1.0);
}

ui::Image croppedImage(const ui::Image& image) {
    if (image.isNull())
        return {};
    // Measured in points and cut from the pixels at the image's scale, so an image of any
    // scale gives the same centred square.
    const ui::Size points = image.size();
    const double side = std::min(points.width, points.height);
    const double scale = image.scale();
    // Example: a 300 x 200 point image at scale 2 gives side 200 and a pixel cut of (100, 0, 400,
    // 400).
    const QRect cut(static_cast<int>(std::lround((points.width - side) / 2 * scale)),
                    static_cast<int>(std::lround((points.height - side) / 2 * scale)),
                    static_cast<int>(std::lround(side * scale)),
                    static_cast<int>(std::lround(side * scale)));
    return ui::Image(image.toQImage().copy(cut), 1.0);
}

} // namespace UIImageExtension
