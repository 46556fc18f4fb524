#include "support/ShowsWhole.h"

#include "platform/ui/AppWindow.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "support/ScreenDriver.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace support {

namespace {

// What the member should see of `view` and where, in the screen's points: its picture drawn on
// its own. A label is drawn whole, a copy as tall as its lines centred on its frame, so that text
// the label itself cuts counts as missing.
QImage pictureOf(const ui::View* view, QWidget* screen, QPoint& topLeft) {
    topLeft = view->mapTo(screen, QPoint(0, 0));
    const auto* label = qobject_cast<const ui::Label*>(view);
    if (!label)
        return const_cast<ui::View*>(view)->grab().toImage();
    // The label draws its lines centred on its widget; the copy is as tall as they need (the same
    // parity of pixels, so that the two centres fall alike) and centred on the same line.
    const int shown = view->height();
    const int needed = int(std::ceil(label->sizeThatFits({label->frame().width(), 0}).height));
    const int height = shown + 2 * std::max(0, (needed - shown + 1) / 2);
    ui::Label copy({0, 0, double(view->width()), double(height)});
    copy.setFont(label->font());
    copy.setAttributedText(label->attributedText());
    copy.setTextColor(label->textColor());
    copy.setTextAlignment(label->textAlignment());
    copy.setNumberOfLines(label->numberOfLines());
    copy.setLineBreakMode(label->lineBreakMode());
    copy.setEnabled(label->isEnabled());
    topLeft.ry() -= (height - shown) / 2;
    return copy.grab().toImage();
}

} // namespace

bool showsWhole(const ScreenDriver& driver, const ui::View* view) {
    QWidget* screen = &ui::AppWindow::shared();
    if (!view || !view->isVisibleInWindow() || !screen->isAncestorOf(view))
        return false;
    QImage shot = driver.grab().convertToFormat(QImage::Format_ARGB32);
    QPoint topLeft;
    const QImage alone = pictureOf(view, screen, topLeft).convertToFormat(QImage::Format_ARGB32);
    const double scale = shot.devicePixelRatio();
    // Every solid pixel of the picture shows in the screen's picture, inside the screen.
    int solid = 0;
    int missing = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            const QColor own = alone.pixelColor(x, y);
            if (own.alpha() < 250)
                continue;
            ++solid;
            const QPoint at(int(topLeft.x() * scale) + x, int(topLeft.y() * scale) + y);
            if (!shot.rect().contains(at)) {
                ++missing;
                continue;
            }
            const QColor seen = shot.pixelColor(at);
            if (std::abs(seen.red() - own.red()) > 40 ||
                std::abs(seen.green() - own.green()) > 40 ||
                std::abs(seen.blue() - own.blue()) > 40)
                ++missing;
        }
    return solid > 0 && missing == 0;
}

} // namespace support
