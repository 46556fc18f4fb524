/*
 * Hands a drag that begins on a widget to the nearest enclosing scroll view with scrolling
 * enabled, once the pointer has moved past a small threshold. press records the start, move picks
 * the carrier on the first move past the threshold and feeds it each step, and release ends the
 * drag. Its answers tell the caller when the touch has become a scroll.
 */
#include "platform/ui/DragHandOff.h"

#include "platform/ui/ScrollView.h"

#include <QMouseEvent>

namespace ui {

namespace {
constexpr double kDragThreshold = 4;
} // namespace

void DragHandOff::press(const QMouseEvent* event) {
    pressing_ = true;
    carrier_ = nullptr;
    pressAt_ = lastAt_ = event->globalPosition();
}

bool DragHandOff::move(const QWidget* pressed, const QMouseEvent* event) {
    if (!pressing_)
        return false;
    const QPointF at = event->globalPosition();
    // The distance is measured Manhattan-style, so a move of (3, 2) gives 5, which passes 4. The
    // ancestors are searched only until a carrier is found.
    if (!carrier_ && (at - pressAt_).manhattanLength() > kDragThreshold) {
        for (QWidget* w = pressed->parentWidget(); w; w = w->parentWidget())
            if (auto* scroll = qobject_cast<ScrollView*>(w); scroll && scroll->isScrollEnabled()) {
                carrier_ = scroll;
                scroll->beginDragging();
                break;
            }
    }
    if (auto* scroll = qobject_cast<ScrollView*>(carrier_.data()))
        scroll->dragBy(at.x() - lastAt_.x(), at.y() - lastAt_.y());
    // lastAt_ advances even before a carrier exists, so movement made before the threshold is
    // crossed is never scrolled.
    lastAt_ = at;
    return carrier_ != nullptr;
}

bool DragHandOff::release() {
    pressing_ = false;
    auto* scroll = qobject_cast<ScrollView*>(carrier_.data());
    const bool carried = carrier_ != nullptr;
    carrier_ = nullptr;
    if (scroll)
        scroll->endDragging();
    // True tells the caller that this release ended a scroll rather than a tap.
    return carried;
}

} // namespace ui
