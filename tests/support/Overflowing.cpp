#include "support/Overflowing.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace support {

namespace {

// Frames are fractional and widgets snap outward to whole pixels: less than half a point past
// an edge is no loss.
constexpr double kSlack = 0.5;

bool shown(const ui::View* view) {
    return view->isVisible() && !view->isHidden() && view->alpha() >= 0.01;
}

// The rectangle `view` draws in, in its superview's bounds: its frame, and a label's line
// centred on a frame shorter than it.
ui::Rect drawnFrame(const ui::View* view) {
    ui::Rect f = view->frame();
    if (const auto* label = qobject_cast<const ui::Label*>(view);
        label && !label->text().isEmpty()) {
        const double over = (label->font().lineHeight() - f.height()) / 2;
        if (over > 0)
            f = {f.x(), f.y() - over, f.width(), f.height() + 2 * over};
    }
    return f;
}

// Whether the label shows its whole text: the lines its height holds, each whole within its width.
bool labelFits(const ui::Label* label) {
    if (label->text().isEmpty())
        return true;
    const ui::Rect f = label->frame();
    const double lineHeight = label->font().lineHeight();
    const int fitting = std::max(1, int(std::floor((f.height() + kSlack) / lineHeight)));
    const int lines =
        label->numberOfLines() == 0 ? fitting : std::min(label->numberOfLines(), fitting);
    const ui::TextBlock block(label->attributedText(), label->font(), f.width(), lines,
                              label->lineBreakMode());
    return !block.isTruncated() && block.size().width <= f.width() + kSlack;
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
    if (measured) {
        const ui::Rect f = drawnFrame(view);
        const ui::Size room = super->bounds().size;
        if (f.x() < -kSlack || f.y() < -kSlack || f.maxX() > room.width + kSlack ||
            f.maxY() > room.height + kSlack)
            found << QStringLiteral("%1 reaches past its superview {0,0,%2,%3} (%4)")
                         .arg(describe(view))
                         .arg(room.width)
                         .arg(room.height)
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
