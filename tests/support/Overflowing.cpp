#include "support/Overflowing.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace support {

namespace {

// Frames are fractional and widgets snap outward to whole pixels: less than half a point past
// an edge is no loss.
constexpr double kSlack = 0.5;

bool shown(const ui::View* view) {
    return view->isVisible() && !view->isHidden() && view->alpha() >= 0.01;
}

// The lines a label draws in its frame: those its height holds, each within its width.
ui::TextBlock drawnLines(const ui::Label* label) {
    const ui::Rect f = label->frame();
    const double lineHeight = label->font().lineHeight();
    const int fitting = std::max(1, int(std::floor((f.height() + kSlack) / lineHeight)));
    const int lines =
        label->numberOfLines() == 0 ? fitting : std::min(label->numberOfLines(), fitting);
    return ui::TextBlock(label->attributedText(), label->font(), f.width(), lines,
                         label->lineBreakMode());
}

// The part of an image view that its picture covers with something to see: a picture at its own
// size whose edges are transparent shows only the rest.
ui::Rect opaquePart(const ui::ImageView* view) {
    const ui::Rect f = view->frame();
    const ui::Image image = view->image();
    const QImage& pixels = image.toQImage();
    const ui::Size size = image.size();
    if (pixels.isNull() || !pixels.hasAlphaChannel() || std::abs(size.width - f.width()) > kSlack ||
        std::abs(size.height - f.height()) > kSlack)
        return f;
    const QImage argb = pixels.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return {f.x(), f.y(), 0, 0};
    const double scale = image.scale();
    return {f.x() + left / scale, f.y() + top / scale, (right + 1 - left) / scale,
            (bottom + 1 - top) / scale};
}

// The rectangle `view` draws in, in its superview's bounds: its frame; for a label, the ink of
// its lines, which are centred on the frame and run past it when taller (with the frame too
// when the label fills it with a colour).
ui::Rect drawnFrame(const ui::View* view) {
    const ui::Rect f = view->frame();
    if (const auto* imageView = qobject_cast<const ui::ImageView*>(view))
        return opaquePart(imageView);
    const auto* label = qobject_cast<const ui::Label*>(view);
    if (!label || label->text().isEmpty())
        return f;
    const ui::TextBlock block = drawnLines(label);
    const QFontMetricsF metrics(label->font().toQFont());
    const QRectF ink = metrics.tightBoundingRect(label->text());
    const double top = f.y() + (f.height() - block.size().height) / 2;
    const double lineHeight = label->font().lineHeight();
    const double inkTop = top + metrics.ascent() + ink.top();
    const double inkBottom =
        top + (block.lineCount() - 1) * lineHeight + metrics.ascent() + ink.bottom();
    if (label->backgroundColor().alpha() < 0.01)
        return {f.x(), inkTop, f.width(), inkBottom - inkTop};
    const double y = std::min(f.y(), inkTop);
    return {f.x(), y, f.width(), std::max(f.maxY(), inkBottom) - y};
}

// Whether the label shows its whole text: the lines its height holds, each whole within its width.
bool labelFits(const ui::Label* label) {
    if (label->text().isEmpty())
        return true;
    const ui::TextBlock block = drawnLines(label);
    return !block.isTruncated() && block.size().width <= label->frame().width() + kSlack;
}

// The part of `rect` (in `view`'s bounds) inside the outermost view, the screen: what lies past
// the screen's edges is seen nowhere, cut or not. Empty when none of it is on the screen.
std::optional<ui::Rect> onScreen(const ui::View* view, const ui::Rect& rect) {
    const ui::View* top = view;
    while (top->superview())
        top = top->superview();
    const ui::Rect screen = view->convertRectFromView(top->bounds(), top);
    const double x = std::max(rect.x(), screen.x());
    const double y = std::max(rect.y(), screen.y());
    const double maxX = std::min(rect.maxX(), screen.maxX());
    const double maxY = std::min(rect.maxY(), screen.maxY());
    if (maxX <= x || maxY <= y)
        return std::nullopt;
    return ui::Rect{x, y, maxX - x, maxY - y};
}

QString describe(const ui::View* view) {
    QString name = QString::fromLatin1(view->metaObject()->className());
    if (!view->objectName().isEmpty())
        name += QStringLiteral(" '%1'").arg(view->objectName());
    if (const auto* label = qobject_cast<const ui::Label*>(view))
        name += QStringLiteral(" \"%1\"").arg(label->text());
    const ui::Rect f = view->frame();
    name += QStringLiteral(" {%1,%2,%3,%4}").arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
    return name;
}

// The chain of views from the outermost to `view`, for finding it in its screen.
QString path(const ui::View* view) {
    QStringList chain;
    for (const ui::View* v = view; v; v = v->superview()) {
        QString step = QString::fromLatin1(v->metaObject()->className());
        if (!v->objectName().isEmpty())
            step += u'\'' + v->objectName() + u'\'';
        chain.prepend(step);
    }
    return chain.join(QStringLiteral(" > "));
}

void collect(const ui::View* view, QStringList& found) {
    const ui::View* super = view->superview();
    const bool measured =
        super && !qobject_cast<const ui::ScrollView*>(super) && !super->clipsToBounds();
    const std::optional<ui::Rect> seen =
        measured ? onScreen(super, drawnFrame(view)) : std::nullopt;
    if (seen) {
        const ui::Rect f = *seen;
        const ui::Rect room = super->bounds();
        if (f.x() < room.x() - kSlack || f.y() < room.y() - kSlack ||
            f.maxX() > room.maxX() + kSlack || f.maxY() > room.maxY() + kSlack)
            found << QStringLiteral("%1 reaches past its superview {%2,%3,%4,%5} (%6)")
                         .arg(describe(view))
                         .arg(room.x())
                         .arg(room.y())
                         .arg(room.width())
                         .arg(room.height())
                         .arg(path(view));
    }
    if (const auto* label = qobject_cast<const ui::Label*>(view); label && !labelFits(label))
        found << QStringLiteral("%1 cuts its text (%2)").arg(describe(view), path(view));
    for (const ui::View* sub : view->subviews())
        if (shown(sub))
            collect(sub, found);
}

} // namespace

QStringList overflowingViews(const QWidget* root) {
    QStringList found;
    if (const auto* self = qobject_cast<const ui::View*>(root)) {
        if (shown(self))
            collect(self, found);
        return found;
    }
    // The outermost views under a plain widget (a window): the layer places their widgets.
    if (root)
        for (const ui::View* view : root->findChildren<const ui::View*>())
            if (!view->superview() && shown(view))
                collect(view, found);
    return found;
}

} // namespace support
