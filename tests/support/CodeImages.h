#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace support {

// Codes drawn the way a camera would see them: black modules on white, without a frame.

// A QR code of the text (libqrencode), each module `moduleSize` pixels, with a 4-module margin.
QImage qrCodeImage(const QString& text, int moduleSize = 4);
// An EAN-13 bar code of the thirteen digits, `width` x `height` pixels with its quiet zones.
QImage ean13Image(const QString& digits, int width = 190, int height = 80);
// A white camera frame of the size with the codes painted at the given places.
QImage cameraFrame(QSize size, const QImage& code, QPoint at);
QImage cameraFrame(QSize size, const QImage& first, QPoint firstAt, const QImage& second,
                   QPoint secondAt);

} // namespace support
