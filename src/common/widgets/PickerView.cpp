/*
 * A wheel picker built from reusable RowLabels. Each column is a clipping view holding 2*kReach+1
 * labels: the middle one shows the selected row and the others show kReach rows on each side, with
 * titles from the delegate. The selection lives in Column::selected. A drag adds to
 * Column::dragOffset, layoutColumn shifts the labels by that offset, and the release rounds it to
 * whole rows. Taps, drags and wheel notches all turn a column through turnComponentToRow, the only
 * caller of the delegate's selection callback; selectRowInComponent moves a column without that
 * callback. tracking_, pressAt_, lastAt_ and dragged_ hold one press from press to release, and
 * both the picker's mouse handlers and its labels' handlers share them.
 */
#include "common/widgets/PickerView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kSideMargin = 8;
constexpr double kRowFontSize = 20;
constexpr double kDragThreshold = 4;
constexpr int kWheelNotch = 120;
constexpr Color kBandLine = Color::rgb(200, 199, 204);
constexpr Color kSelectedText = Color::blackColor();
constexpr Color kOtherText = Color::colorWithWhite(0.6);
} // namespace

// A row's text. It takes a member's tap (turning its wheel to the row) and hands presses and
// drags on to the picker, so that a drag that starts on a text turns the wheel.
class PickerView::RowLabel : public Label {
public:
    // index is the label's slot in its column, and slot kReach lies on the band.
    RowLabel(PickerView* picker, int component, int index)
        : picker_(picker), component_(component), index_(index) {
        setTextAlignment(TextAlignment::Center);
        setFont(Font::systemFontOfSize(kRowFontSize));
        setUserInteractionEnabled(true);
        addTapGestureRecognizer([this] { tapped(); });
    }

    void setComponent(int component) { component_ = component; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Buttons other than the left one are ignored, so they pass on to the parent.
        if (event->button() != Qt::LeftButton)
            return event->ignore();
        event->accept();
        picker_->tracking_ = component_;
        // The press is mapped into the picker's coordinates, so every point of a drag is measured
        // in one space whichever label took the press.
        picker_->pressAt(picker_->mapFromGlobal(event->globalPosition()));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        picker_->moveTo(picker_->mapFromGlobal(event->globalPosition()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // releaseAt answers false when the press never passed the drag threshold, and that press
        // then counts as a tap.
        if (!picker_->releaseAt(picker_->mapFromGlobal(event->globalPosition())))
            tapped();
    }
    // Handed on here rather than left to propagate: Qt does not pass a wheel event that was
    // not sent by the window system on to the parent.
    void wheelEvent(QWheelEvent* event) override {
        event->accept();
        picker_->wheelBy(component_, event->angleDelta().y());
    }

private:
    void tapped() {
        const Column& column = picker_->columns_.at(component_);
        // Slot k shows row selected + k - kReach, so tapping slot kReach+1 turns one row down. A
        // tap on the band itself changes nothing.
        const int row = column.selected + index_ - kReach;
        if (row != column.selected)
            picker_->turnComponentToRow(component_, row);
    }

    PickerView* picker_;
    int component_;
    int index_;
};

PickerView::PickerView(const Rect& frame)
    : View(frame.size.height > 0 ? frame
                                 : Rect{frame.origin, Size{frame.size.width, NaturalHeight}}) {
    // Clipping hides rows that reach past the picker's edges.
    setClipsToBounds(true);
}

PickerView::~PickerView() = default;

void PickerView::setDataSource(PickerViewDataSource* dataSource) {
    dataSource_ = dataSource;
    // Titles need the delegate and counts need the data source; each setter reloads, so setting
    // both reloads twice.
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
    delegate_ = delegate;
    reloadAllComponents();
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component >= 0 && component < numberOfComponents() ? columns_[component].rows : 0;
}

void PickerView::reloadAllComponents() {
    // Without a data source, or with a negative count, there are no columns.
    const int count =
        dataSource_ ? std::max(0, dataSource_->numberOfComponentsInPickerView(this)) : 0;
    // Columns are rebuilt only when their count changes. Old selections carry over by index, and a
    // new column starts at -1, which refreshColumn raises to row 0 when the column has rows.
    if (count != numberOfComponents()) {
        std::vector<int> kept;
        for (const Column& c : columns_)
            kept.push_back(c.selected);
        for (Column& c : columns_)
            c.view->removeFromSuperview();
        // The old column views were removed just above, and their labels go with them.
        columns_.assign(size_t(count), Column{});
        for (int i = 0; i < count; ++i) {
            Column& c = columns_[size_t(i)];
            c.selected = i < int(kept.size()) ? kept[size_t(i)] : -1;
            c.view = new View;
            c.view->setClipsToBounds(true);
            addSubview(c.view);
            for (int k = 0; k <= 2 * kReach; ++k) {
                auto* label = new RowLabel(this, i, k);
                c.labels.push_back(label);
                c.view->addSubview(label);
            }
        }
    }
    // Every column is refreshed even when the count is unchanged, so row counts and titles are
    // read again.
    for (int i = 0; i < count; ++i)
        refreshColumn(i);
    setNeedsLayout();
}

void PickerView::reloadComponent(int component) {
    if (component >= 0 && component < numberOfComponents())
        refreshColumn(component);
}

void PickerView::refreshColumn(int component) {
    Column& c = columns_[size_t(component)];
    c.rows = dataSource_
                 ? std::max(0, dataSource_->pickerViewNumberOfRowsInComponent(this, component))
                 : 0;
    // The selection is clamped to the new row count: 30 with a new count of 28 becomes 27. A
    // column with no rows gets -1, and any drag is dropped.
    c.selected = c.rows == 0 ? -1 : std::clamp(c.selected, 0, c.rows - 1);
    c.dragOffset = 0;
    layoutColumn(component);
}

int PickerView::selectedRowInComponent(int component) const {
    return component >= 0 && component < numberOfComponents() ? columns_[size_t(component)].selected
                                                              : -1;
}

void PickerView::selectRowInComponent(int row, int component, bool /*animated*/) {
    if (component < 0 || component >= numberOfComponents())
        return;
    Column& c = columns_[size_t(component)];
    // An empty column keeps -1.
    if (c.rows == 0)
        return;
    // A requested row outside the column is clamped: -3 becomes 0.
    c.selected = std::clamp(row, 0, c.rows - 1);
    c.dragOffset = 0;
    layoutColumn(component);
}

bool PickerView::turnComponentToRow(int component, int row) {
    if (component < 0 || component >= numberOfComponents() || columns_[size_t(component)].rows == 0)
        return false;
    selectRowInComponent(row, component, true);
    // The delegate is told the clamped row, not the requested one.
    const int selected = columns_[size_t(component)].selected;
    if (delegate_)
        delegate_->pickerViewDidSelectRowInComponent(this, selected, component);
    return true;
}

QString PickerView::titleForRowInComponent(int row, int component) const {
    if (!delegate_ || row < 0 || row >= numberOfRowsInComponent(component))
        return {};
    // const_cast because the delegate's callback takes a non-const picker.
    return delegate_->pickerViewTitleForRowForComponent(const_cast<PickerView*>(this), row,
                                                        component);
}

QStringList PickerView::visibleTitlesInComponent(int component) const {
    QStringList titles;
    if (component < 0 || component >= numberOfComponents())
        return titles;
    const Column& c = columns_[size_t(component)];
    for (const RowLabel* label : c.labels)
        if (!label->isHidden() && label->frame().intersects(c.view->bounds()))
            titles.append(label->text());
    return titles;
}

Size PickerView::sizeThatFits(const Size& size) const {
    return {size.width, NaturalHeight};
}

void PickerView::layoutSubviews() {
    const int count = numberOfComponents();
    if (count == 0)
        return;
    // Columns share the width inside 8-point side margins: at 320 wide with 3 columns each is
    // 101.33 wide, and the first starts at x 8.
    const double width = (bounds().width() - 2 * kSideMargin) / count;
    for (int i = 0; i < count; ++i) {
        columns_[size_t(i)].view->setFrame({kSideMargin + i * width, 0, width, bounds().height()});
        layoutColumn(i);
    }
}

void PickerView::layoutColumn(int component) {
    Column& c = columns_[size_t(component)];
    // While a drag is under way the wheel stands between rows: `centre` is the row nearest the
    // band and `residual` how far it sits off the band.
    int centre = c.selected;
    double residual = c.dragOffset;
    if (c.rows > 0 && c.dragOffset != 0) {
        // During a drag the row nearest the band is found by rounding. With selected 10 and a drag
        // of 2.6 rows down, centre is 7 and residual is -0.4 rows. At either end the centre stops
        // at the first or last row, and residual is capped at one row either way.
        centre = std::clamp(c.selected - int(std::lround(c.dragOffset / RowHeight)), 0, c.rows - 1);
        residual =
            std::clamp(c.dragOffset - (c.selected - centre) * RowHeight, -RowHeight, RowHeight);
    }
    // The band's top is centred in the column's height and then shifted by residual.
    const double top = (c.view->bounds().height() - RowHeight) / 2 + residual;
    for (int k = 0; k <= 2 * kReach; ++k) {
        RowLabel* label = c.labels[size_t(k)];
        const int row = centre + k - kReach;
        // Slots that fall before the first row or after the last are hidden.
        const bool shown = c.rows > 0 && row >= 0 && row < c.rows;
        label->setHidden(!shown);
        if (!shown)
            continue;
        label->setText(titleForRowInComponent(row, component));
        // Only the middle slot gets the selected colour, and during a drag that is the row nearest
        // the band.
        label->setTextColor(k == kReach ? kSelectedText : kOtherText);
        label->setFrame({0, top + (k - kReach) * RowHeight, c.view->bounds().width(), RowHeight});
    }
}

void PickerView::drawRect(QPainter& painter, const Rect& rect) {
    // Two half-point lines, one row height apart and centred in the height of rect, mark the band.
    const double top = (rect.height() - RowHeight) / 2;
    painter.setPen(QPen(kBandLine.toQColor(), 0.5));
    painter.drawLine(QPointF(0, top), QPointF(rect.width(), top));
    painter.drawLine(QPointF(0, top + RowHeight), QPointF(rect.width(), top + RowHeight));
}

int PickerView::componentAt(double x) const {
    for (int i = 0; i < numberOfComponents(); ++i) {
        const Rect f = columns_[size_t(i)].view->frame();
        // x is in the picker's coordinates, so a point in either side margin matches no column and
        // gets -1.
        if (x >= f.minX() && x < f.maxX())
            return i;
    }
    return -1;
}

void PickerView::pressAt(QPointF at) {
    pressAt_ = lastAt_ = at;
    dragged_ = false;
}

void PickerView::moveTo(QPointF at) {
    if (tracking_ < 0 || tracking_ >= numberOfComponents())
        return;
    // A move of less than 4 points from the press is not yet a drag. Once the threshold is passed,
    // every move counts, including the first jump measured from the press point.
    if (!dragged_ && std::abs(at.y() - pressAt_.y()) < kDragThreshold)
        return;
    dragged_ = true;
    columns_[size_t(tracking_)].dragOffset += at.y() - lastAt_.y();
    lastAt_ = at;
    layoutColumn(tracking_);
}

bool PickerView::releaseAt(QPointF at) {
    const int component = tracking_;
    // tracking_ is cleared first, so moves after the release are ignored.
    tracking_ = -1;
    if (component < 0 || component >= numberOfComponents() || !dragged_)
        return false;
    // The release point is applied before the offset is rounded.
    moveTo(at);
    Column& c = columns_[size_t(component)];
    // A drag 1.4 rows down rounds to 1 and turns to the row above (selected - 1), because dragging
    // down brings earlier rows to the band.
    const int rows = int(std::lround(c.dragOffset / RowHeight));
    c.dragOffset = 0;
    // Even a drag that rounds to zero rows reports the selection to the delegate.
    turnComponentToRow(component, c.selected - rows);
    return true;
}

void PickerView::mousePressEvent(QMouseEvent* event) {
    const int component =
        event->button() == Qt::LeftButton ? componentAt(event->position().x()) : -1;
    if (component < 0)
        return event->ignore();
    event->accept();
    tracking_ = component;
    pressAt(event->position());
}

void PickerView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    moveTo(event->position());
}

void PickerView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPointF at = event->position();
    const int component = tracking_;
    // releaseAt has handled a drag; with no tracked column the press began outside the columns;
    // what remains is a tap.
    if (releaseAt(at) || component < 0)
        return;
    // A tap beside the texts still turns to the row under the finger.
    const int offset = int(std::floor((at.y() - (bounds().height() - RowHeight) / 2) / RowHeight));
    if (offset != 0)
        turnComponentToRow(component, selectedRowInComponent(component) + offset);
}

void PickerView::wheelEvent(QWheelEvent* event) {
    const int component = componentAt(event->position().x());
    if (component < 0)
        return event->ignore();
    event->accept();
    wheelBy(component, event->angleDelta().y());
}

void PickerView::wheelBy(int component, int angle) {
    // One remainder serves every column, so part of a notch left over from one column counts
    // toward the next turn of any column.
    wheelRemainder_ += angle;
    // A notch is 120 units: 300 units turn two rows and leave 60. The division truncates toward
    // zero, so negative angles behave the same way.
    const int notches = int(wheelRemainder_ / kWheelNotch);
    if (notches == 0)
        return;
    wheelRemainder_ -= notches * kWheelNotch;
    // A positive angle (the wheel turned away from the member) moves to an earlier row.
    turnComponentToRow(component, selectedRowInComponent(component) - notches);
}

} // namespace ui
