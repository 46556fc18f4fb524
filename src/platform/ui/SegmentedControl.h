#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Text.h"

#include <QStringList>

namespace ui {

enum class SegmentedControlStyle { Plain, Bordered, Bar };

// Mutually exclusive segments with titles. A tap on a segment selects it and sends ValueChanged;
// a tap on the selected segment changes nothing and sends nothing.
class SegmentedControl : public Control {
    Q_OBJECT

public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const QStringList& items = {});

    int numberOfSegments() const { return int(titles_.size()); }
    QString titleForSegmentAtIndex(int index) const;
    void setTitleForSegmentAtIndex(const QString& title, int index);
    void insertSegmentWithTitleAtIndex(const QString& title, int index);
    void removeAllSegments();
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    Color tintColor() const { return tint_; }
    void setTintColor(const Color& color);
    void setTitleTextAttributes(const TextAttributes& attributes, ControlState state);
    // A member's tap on a segment.
    bool tapSegment(int index);
    Rect rectForSegment(int index) const;

protected:
    void drawRect(QPainter& painter, const Rect& rect) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList titles_;
    TextAttributes normal_;
    TextAttributes selectedAttrs_;
    Color tint_ = Color::systemBlueColor();
    int selected_ = kNoSegment;
};

} // namespace ui
