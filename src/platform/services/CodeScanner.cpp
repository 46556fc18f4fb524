#include "platform/services/CodeScanner.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>

namespace svc {

namespace {

ZXing::BarcodeFormat zxingFormat(CodeScanner::Format format) {
    switch (format) {
    case CodeScanner::Format::QRCode:
        return ZXing::BarcodeFormat::QRCode;
    case CodeScanner::Format::EAN13:
        return ZXing::BarcodeFormat::EAN13;
    case CodeScanner::Format::EAN8:
        return ZXing::BarcodeFormat::EAN8;
    case CodeScanner::Format::Code128:
        return ZXing::BarcodeFormat::Code128;
    }
    return ZXing::BarcodeFormat::None;
}

} // namespace

CodeScanner::CodeScanner(QList<Format> formats) : formats_(std::move(formats)) {}

std::optional<QString> CodeScanner::decode(const QImage& frame, const QRectF& region) const {
    if (frame.isNull() || formats_.isEmpty())
        return std::nullopt;
    const QRect pixels = QRectF(region.x() * frame.width(), region.y() * frame.height(),
                                region.width() * frame.width(), region.height() * frame.height())
                             .toAlignedRect()
                             .intersected(frame.rect());
    if (pixels.isEmpty())
        return std::nullopt;
    const QImage gray = frame.copy(pixels).convertToFormat(QImage::Format_Grayscale8);

    ZXing::BarcodeFormats wanted;
    for (Format format : formats_)
        wanted |= zxingFormat(format);
    ZXing::DecodeHints hints;
    hints.setFormats(wanted);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    results.erase(std::remove_if(results.begin(), results.end(),
                                 [](const ZXing::Result& r) { return !r.isValid(); }),
                  results.end());
    if (results.empty())
        return std::nullopt;
    const auto first = std::min_element(results.begin(), results.end(),
                                        [](const ZXing::Result& a, const ZXing::Result& b) {
                                            const auto pa = a.position().topLeft();
                                            const auto pb = b.position().topLeft();
                                            return std::pair(pa.y, pa.x) < std::pair(pb.y, pb.x);
                                        });
    return QString::fromStdString(first->text());
}

} // namespace svc
