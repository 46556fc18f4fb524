#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace svc {

// Reads QR codes and bar codes in camera frames (zxing-cpp, in the bar-code plugin loaded on the
// first read). A frame in, a text out; main thread only.
class CodeScanner {
public:
    enum class Format { QRCode, EAN13, EAN8, Code128 };

    // The formats to look for; the scanner of the app reads all four.
    explicit CodeScanner(QList<Format> formats = {Format::QRCode, Format::EAN13, Format::EAN8,
                                                  Format::Code128});

    QList<Format> formats() const { return formats_; }

    // The text of the first symbol found inside `region` of the frame (a rectangle in fractions
    // of the frame's width and height; the whole frame by default). Only what lies inside the
    // region is read. Several symbols: the first in reading order (top to bottom, then left to
    // right). Nothing found (or the reader cannot be loaded): nothing. A product code reads as
    // its digits.
    std::optional<QString> decode(const QImage& frame,
                                  const QRectF& region = QRectF(0, 0, 1, 1)) const;

private:
    QList<Format> formats_;
};

} // namespace svc
