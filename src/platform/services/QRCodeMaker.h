#pragma once

#include <QImage>
#include <QString>

namespace svc {

// QR codes made with libqrencode (in the bar-code plugin loaded on first use): automatic version,
// error-correction level L, 8-bit mode, case-sensitive. Main thread only.
class QRCodeMaker {
public:
    // Black modules on a transparent square of `side` x `side` pixels, the code scaled to fill
    // it; a null image when the text cannot be encoded, the side is too small for the code or
    // the maker cannot be loaded.
    static QImage imageForText(const QString& text, int side);
};

} // namespace svc
