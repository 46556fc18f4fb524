/*
 * Draws QR and EAN-13 codes as black-on-white RGB32 images and paints them onto a white frame.
 * qrCodeImage scales each libqrencode module to a square of pixels. ean13Image copies ZXing's bit
 * matrix at one pixel per bit. cameraFrame paints up to two codes and skips null images.
 */
#include "support/CodeImages.h"

#include <QPainter>
#include <qrencode.h>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace support {

QImage qrCodeImage(const QString& text, int moduleSize) {
    constexpr int kMargin = 4;
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets libqrencode pick the version, at error-correction level M. If encoding fails,
    // a null image is returned.
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    // For example, a 21-module code with moduleSize 4 gives (21 + 8) * 4 = 116 pixels a side.
    const int side = (code->width + 2 * kMargin) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + kMargin) * moduleSize, (y + kMargin) * moduleSize, moduleSize,
                                 moduleSize, Qt::black);
    QRcode_free(code);
    return image;
}

QImage ean13Image(const QString& digits, int width, int height) {
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13)
                                      .setMargin(10)
                                      .encode(digits.toStdString(), width, height);
    QImage image(bits.width(), bits.height(), QImage::Format_RGB32);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            image.setPixel(x, y, bits.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

QImage cameraFrame(QSize size, const QImage& code, QPoint at) {
    // Passes a null second image, which the two-code overload skips.
    return cameraFrame(size, code, at, QImage(), {});
}

QImage cameraFrame(QSize size, const QImage& first, QPoint firstAt, const QImage& second,
                   QPoint secondAt) {
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    if (!first.isNull())
        painter.drawImage(firstAt, first);
    if (!second.isNull())
        painter.drawImage(secondAt, second);
    return frame;
}

} // namespace support
