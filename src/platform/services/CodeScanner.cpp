/*
 * Builds the provider's bit mask from the requested formats and cuts the region out of the frame
 * in pixels. It hands that cut as an 8-bit grey picture to the bar-code plugin through codes().
 */
#include "platform/services/CodeScanner.h"

#include "platform/services/CodesInterface.h"
#include "platform/services/CodesLoader.h"

namespace svc {

namespace {

unsigned providerFormat(CodeScanner::Format format) {
    switch (format) {
    case CodeScanner::Format::QRCode:
        return CodesProvider::QRCode;
    case CodeScanner::Format::EAN13:
        return CodesProvider::EAN13;
    case CodeScanner::Format::EAN8:
        return CodesProvider::EAN8;
    case CodeScanner::Format::Code128:
        return CodesProvider::Code128;
    }
    // This is reached only for a value outside the enum, and it adds no bit.
    return 0;
}

} // namespace

CodeScanner::CodeScanner(QList<Format> formats) : formats_(std::move(formats)) {}

std::optional<QString> CodeScanner::decode(const QImage& frame, const QRectF& region) const {
    if (frame.isNull() || formats_.isEmpty())
        return std::nullopt;
    // For example, region (0.25, 0.25, 0.5, 0.5) of a 640×480 frame gives a 320×240 rectangle at
    // 160,120. Fractions round outwards, and the result is clipped to the frame.
    const QRect pixels = QRectF(region.x() * frame.width(), region.y() * frame.height(),
                                region.width() * frame.width(), region.height() * frame.height())
                             .toAlignedRect()
                             .intersected(frame.rect());
    if (pixels.isEmpty())
        return std::nullopt;
    CodesProvider* reader = codes();
    if (!reader)
        return std::nullopt;
    unsigned wanted = 0;
    for (Format format : formats_)
        wanted |= providerFormat(format);
    return reader->read(frame.copy(pixels).convertToFormat(QImage::Format_Grayscale8), wanted);
}

} // namespace svc
