#pragma once

#include <QImage>
#include <QString>

namespace svc {

// QR codes made with libqrencode: automatic version, error-correction level L, 8-bit mode,
// case-sensitive.
class QRCodeMaker {
public:
    // Black modules on a transparent square of `side` x `side` pixels, the code scaled to fill
    // it; a null image when the text cannot be encoded or the side is too small for the code.
    static QImage imageForText(const QString& text, int side);
};

} // namespace svc
