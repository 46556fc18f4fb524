/*
 * Reads barcodes from grayscale images through ZXing and turns text into QR modules through
 * libqrencode, as the plugin behind svc::CodesProvider. read() maps the caller's format bits to
 * ZXing's set and keeps only valid results. When several codes are found, it returns the one
 * nearest the top. qrModules() gives the dark modules row by row.
 */
#include "platform/codesmodule/CodesPlugin.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <memory>
#include <qrencode.h>

namespace codes {

namespace {

// Only the four listed bits count. A mask holding none of them yields an empty set.
ZXing::BarcodeFormats zxingFormats(unsigned formats) {
    ZXing::BarcodeFormats wanted;
    if (formats & svc::CodesProvider::QRCode)
        wanted |= ZXing::BarcodeFormat::QRCode;
    if (formats & svc::CodesProvider::EAN13)
        wanted |= ZXing::BarcodeFormat::EAN13;
    if (formats & svc::CodesProvider::EAN8)
        wanted |= ZXing::BarcodeFormat::EAN8;
    if (formats & svc::CodesProvider::Code128)
        wanted |= ZXing::BarcodeFormat::Code128;
    return wanted;
}

} // namespace

// A wrong pixel format, a null image or a zero mask gives nullopt before ZXing is asked.
std::optional<QString> CodesPlugin::read(const QImage& gray, unsigned formats) const {
    if (gray.format() != QImage::Format_Grayscale8 || gray.isNull() || formats == 0)
        return std::nullopt;
    ZXing::DecodeHints hints;
    hints.setFormats(zxingFormats(formats));
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // The stride is the image's bytesPerLine, not its width, because Qt may pad rows.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    results.erase(std::remove_if(results.begin(), results.end(),
                                 [](const ZXing::Result& r) { return !r.isValid(); }),
                  results.end());
    if (results.empty())
        return std::nullopt;
    // The topmost code wins, with ties going to the leftmost: a corner at (x 50, y 10) beats one
    // at (x 5, y 20).
    const auto first = std::min_element(results.begin(), results.end(),
                                        [](const ZXing::Result& a, const ZXing::Result& b) {
                                            const auto pa = a.position().topLeft();
                                            const auto pb = b.position().topLeft();
                                            return std::pair(pa.y, pa.x) < std::pair(pb.y, pb.x);
                                        });
    return QString::fromStdString(first->text());
}

svc::CodesProvider::QrModules CodesPlugin::qrModules(const QByteArray& utf8) const {
    // Version 0 lets libqrencode pick the smallest size for the data at level L. The deleter frees
    // the code on every return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()),
                          0, QR_ECLEVEL_L),
        &QRcode_free);
    // A failed encoding gives an empty QrModules.
    if (!code || code->width <= 0)
        return {};
    QrModules modules;
    modules.width = code->width;
    modules.dark.resize(qsizetype(code->width) * code->width);
    // Only bit 0 of each byte marks a dark module. A width of 21 fills 441 entries.
    for (qsizetype i = 0; i < modules.dark.size(); ++i)
        modules.dark[i] = char(code->data[i] & 1);
    return modules;
}

} // namespace codes
