#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointF>
#include <vector>

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView*) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView*, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString pickerViewTitleForRowForComponent(PickerView*, int /*row*/, int /*component*/) {
        return {};
    }
    // A member's turn of a column ended on `row`.
    virtual void pickerViewDidSelectRowInComponent(PickerView*, int /*row*/, int /*component*/) {}
};

// Wheels of text rows side by side, one per component, in equal widths. Each wheel's selected
// row stands in the band across the middle, between two hair lines, with its neighbours above
// and below. A member turns a wheel by dragging it, with the mouse wheel, or by tapping a row
// shown above or below the band; when the turn ends on another row the delegate hears of it.
// Selecting from code tells nobody. An empty wheel has no selected row (-1).
class PickerView : public View {
    Q_OBJECT

public:
    static constexpr double NaturalHeight = 216;
    static constexpr double RowHeight = 36;

    explicit PickerView(const Rect& frame = {});
    ~PickerView() override;

    PickerViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(PickerViewDataSource* dataSource);
    PickerViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PickerViewDelegate* delegate);

    int numberOfComponents() const { return int(columns_.size()); }
    int numberOfRowsInComponent(int component) const;
    // Asks the data source and the delegate again; selections are kept where the rows still
    // exist and otherwise move to the last row.
    void reloadAllComponents();
    void reloadComponent(int component);

    int selectedRowInComponent(int component) const;
    // Out-of-range rows are clamped. `animated` changes nothing: turns are not drawn.
    void selectRowInComponent(int row, int component, bool animated);
    // A member's turn of a wheel to a row (clamped): selects it and tells the delegate. Answers
    // whether the wheel had a row to turn to.
    bool turnComponentToRow(int component, int row);
    // The text of a row as the delegate gives it.
    QString titleForRowInComponent(int row, int component) const;

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

    // The texts a member sees in a wheel now, top to bottom (tests and accessibility).
    QStringList visibleTitlesInComponent(int component) const;

protected:
    void drawRect(QPainter& painter, const Rect& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class RowLabel;
    friend class RowLabel;
    // Rows shown on either side of the selected one.
    static constexpr int kReach = 3;

    struct Column {
        View* view = nullptr;
        std::vector<RowLabel*> labels; // the selected row is at kReach
        int rows = 0;
        int selected = -1;
        double dragOffset = 0;
    };

    void refreshColumn(int component);
    void layoutColumn(int component);
    int componentAt(double x) const;
    // Tracking of a member's press, drag and release, in this view's coordinates.
    void pressAt(QPointF at);
    void moveTo(QPointF at);
    // Answers whether the press was a drag.
    bool releaseAt(QPointF at);
    // Turns a wheel by whole notches of the mouse wheel (120 units each); the rest is kept.
    void wheelBy(int component, int angle);

    WeakDelegate<PickerViewDataSource> dataSource_;
    WeakDelegate<PickerViewDelegate> delegate_;
    std::vector<Column> columns_;
    int tracking_ = -1;
    bool dragged_ = false;
    QPointF pressAt_;
    QPointF lastAt_;
    double wheelRemainder_ = 0;
};

} // namespace ui
