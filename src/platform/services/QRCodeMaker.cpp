#include "platform/services/QRCodeMaker.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

namespace svc {

QImage QRCodeMaker::imageForText(const QString& text, int side) {
    const QByteArray data = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data.size()),
                          reinterpret_cast<const unsigned char*>(data.constData()), 0,
                          QR_ECLEVEL_L),
        &QRcode_free);
    if (!code || code->width <= 0 || side < code->width)
        return {};

    const int modules = code->width;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double module = double(side) / modules;
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                painter.drawRect(QRectF(x * module, y * module, module, module));
    return image;
}

} // namespace svc
