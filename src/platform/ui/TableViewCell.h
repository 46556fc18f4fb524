#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace ui {

class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType {
    None,
    DisclosureIndicator,
    DetailDisclosureButton,
    Checkmark
};
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };

// A row of a table. Put custom content in contentView(); the standard labels and image view are
// made on first use and laid out by the style (the Default style has no detail label).
// A cell with a reuse identifier goes back to its table's pool when it scrolls away and comes
// back from dequeueReusableCellWithIdentifier after prepareForReuse().
class TableViewCell : public View {
    Q_OBJECT

public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           const QString& reuseIdentifier = {});

    TableViewCellStyle style() const { return style_; }
    QString reuseIdentifier() const { return reuseIdentifier_; }
    View* contentView() const { return contentView_; }
    Label* textLabel();
    Label* detailTextLabel(); // nullptr in the Default style
    ImageView* imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Owned by the cell; replaces the accessory type's mark.
    View* accessoryView() const { return accessoryView_; }
    void setAccessoryView(View* view);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);

    virtual void prepareForReuse() {}
    void layoutSubviews() override;

    // The table draws row separators through this.
    void setSeparator(bool visible, const Color& color, double insetLeft);

protected:
    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    class Accessory;

    TableViewCellStyle style_;
    QString reuseIdentifier_;
    View* contentView_ = nullptr;
    Label* textLabel_ = nullptr;
    Label* detailLabel_ = nullptr;
    ImageView* imageView_ = nullptr;
    Accessory* mark_ = nullptr;
    QPointer<View> accessoryView_;
    View* separator_ = nullptr;
    double separatorInset_ = 15;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace ui
