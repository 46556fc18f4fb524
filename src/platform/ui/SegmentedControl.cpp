/*
 * Keeps an ordered list of segment titles and one selected index (kNoSegment when none), draws the
 * titles as equal-width slices of a rounded outline, and turns a mouse release into a tap on the
 * slice under it. Every setter repaints through update(). A release goes to tapSegment, which
 * selects and sends ValueChanged only when the tapped index differs from the current one.
 * setSelectedSegmentIndex, called from code, sends nothing.
 */
#include "platform/ui/SegmentedControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

// The starting width is 70 points per title, never less than one segment: three titles give 210 by
// 29, and an empty list still gives 70.
SegmentedControl::SegmentedControl(const QStringList& items)
    : Control({0, 0, 70.0 * std::max<qsizetype>(1, items.size()), 29}), titles_(items) {}

QString SegmentedControl::titleForSegmentAtIndex(int index) const {
    // An index outside the titles gives an empty string.
    return index >= 0 && index < titles_.size() ? titles_.at(index) : QString();
}

// An index outside the titles leaves them unchanged, but the control still repaints.
void SegmentedControl::setTitleForSegmentAtIndex(const QString& title, int index) {
    if (index >= 0 && index < titles_.size())
        titles_[index] = title;
    update();
}

void SegmentedControl::insertSegmentWithTitleAtIndex(const QString& title, int index) {
    // The index is clamped into 0..size, so a negative index inserts at the front and anything
    // past the end appends. selected_ keeps its number, so an insert before the selected segment
    // leaves selected_ on the segment that now sits at that index.
    titles_.insert(std::clamp<qsizetype>(index, 0, titles_.size()), title);
    update();
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    selected_ = kNoSegment;
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Any index outside the current titles, kNoSegment included, clears the selection.
    selected_ = index >= 0 && index < titles_.size() ? index : kNoSegment;
    update();
}

void SegmentedControl::setTintColor(const Color& color) {
    tint_ = color;
    update();
}

// Any state with the Selected flag writes the selected attributes; every other state writes the
// normal ones.
void SegmentedControl::setTitleTextAttributes(const TextAttributes& attributes,
                                              ControlState state) {
    (state & ControlState::Selected ? selectedAttrs_ : normal_) = attributes;
    update();
}

Rect SegmentedControl::rectForSegment(int index) const {
    // Segments share the bounds width equally: 210 wide with three titles gives 70 each, with
    // segment 1 at x 70. The rect is index times that width for any index given.
    const double w = titles_.isEmpty() ? 0 : bounds().width() / double(titles_.size());
    return {index * w, 0, w, bounds().height()};
}

bool SegmentedControl::tapSegment(int index) {
    // A disabled control or an index outside the titles ignores the tap and returns false; true
    // means the tap landed on a segment, changed or not.
    if (!isEnabled() || index < 0 || index >= titles_.size())
        return false;
    // The segment already selected stays so: no change, no event.
    if (index == selected_)
        return true;
    setSelectedSegmentIndex(index);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

void SegmentedControl::drawRect(QPainter& painter, const Rect& rect) {
    // The outline is inset by half a point so the one-point stroke stays inside the rect.
    const QRectF area(0.5, 0.5, rect.width() - 1, rect.height() - 1);
    painter.setPen(QPen(tint_.toQColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area, 4, 4);
    for (int i = 0; i < titles_.size(); ++i) {
        const QRectF seg = rectForSegment(i).toQRectF();
        const bool on = i == selected_;
        if (on) {
            // The fill is clipped to the rounded outline so the end segments keep their rounded
            // corners.
            QPainterPath clip;
            clip.addRoundedRect(area, 4, 4);
            painter.save();
            painter.setClipPath(clip);
            painter.fillRect(seg, tint_.toQColor());
            painter.restore();
        }
        // A divider is drawn at the left edge of every segment but the first.
        if (i > 0) {
            painter.setPen(QPen(tint_.toQColor(), 1));
            painter.drawLine(QPointF(seg.x(), 0), QPointF(seg.x(), rect.height()));
        }
        const TextAttributes& attrs = on ? selectedAttrs_ : normal_;
        // Without set attributes, the title uses the 13-point system font, white on the selected
        // segment and the tint colour on the others.
        painter.setFont(attrs.font.value_or(Font::systemFontOfSize(13)).toQFont());
        painter.setPen(attrs.foregroundColor.value_or(on ? Color::whiteColor() : tint_).toQColor());
        painter.drawText(seg, Qt::AlignCenter, titles_.at(i));
    }
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    Control::mouseReleaseEvent(event);
    const double w = titles_.isEmpty() ? 0 : bounds().width() / double(titles_.size());
    // The segment is x divided by the segment width, truncated: at x 150 with 70-point segments it
    // is segment 2. With no titles w is 0 and nothing is tapped.
    if (w > 0 && rect().contains(event->position().toPoint()))
        tapSegment(int(event->position().x() / w));
}

} // namespace ui
