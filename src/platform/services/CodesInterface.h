#pragma once

// The seam between the program and the bar-code plugin (platform/codesmodule), which alone links
// zxing-cpp and libqrencode. Header-only and plain virtual on purpose: the plugin and the program
// share no compiled code, so the program never links those libraries and start-up never pays for
// them. Bump the interface id below with every change to it, so a stale plugin is refused.

#include <QImage>
#include <QString>
#include <QtPlugin>
#include <optional>

namespace svc {

class CodesProvider {
public:
    // Bit values of the formats read, one per kind of symbol.
    enum Format : unsigned { QRCode = 1, EAN13 = 2, EAN8 = 4, Code128 = 8 };

    virtual ~CodesProvider() = default;
    // The text of the first symbol of `formats` in the 8-bit grey picture, in reading order (top
    // to bottom, then left to right); nothing when none is found.
    virtual std::optional<QString> read(const QImage& gray, unsigned formats) const = 0;
    // The QR code of the text's UTF-8 (automatic version, error-correction level L, 8-bit mode,
    // case-sensitive): its modules, row by row, `width` to a row (1 dark, 0 light); empty when the
    // text cannot be encoded.
    struct QrModules {
        int width = 0;
        QByteArray dark;
    };
    virtual QrModules qrModules(const QByteArray& utf8) const = 0;
};

} // namespace svc

#define POLLMINT_CODES_PROVIDER_IID "org.pollmint.services.CodesProvider/1"
Q_DECLARE_INTERFACE(svc::CodesProvider, POLLMINT_CODES_PROVIDER_IID)
