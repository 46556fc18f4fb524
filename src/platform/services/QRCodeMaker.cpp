#include "platform/services/QRCodeMaker.h"

#include "platform/services/CodesInterface.h"
#include "platform/services/CodesLoader.h"

#include <QPainter>

namespace svc {

QImage QRCodeMaker::imageForText(const QString& text, int side) {
    CodesProvider* maker = codes();
    if (!maker)
        return {};
    const CodesProvider::QrModules code = maker->qrModules(text.toUtf8());
    if (code.width <= 0 || side < code.width)
        return {};

    // Black modules on white with the quiet zone readers need around the code (four modules),
    // so the picture reads wherever it is put. Whole pixels per module where the side allows.
    constexpr int kQuietModules = 4;
    const int modules = code.width;
    const int span = modules + 2 * kQuietModules;
    double module = double(side / span);
    if (module < 1)
        module = double(side) / span;
    const double offset = (side - module * modules) / 2;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code.dark[y * modules + x])
                painter.drawRect(QRectF(offset + x * module, offset + y * module, module, module));
    return image;
}

} // namespace svc
