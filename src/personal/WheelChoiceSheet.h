#pragma once

#include "common/widgets/DatePicker.h"
#include "common/widgets/PickerView.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/WeakDelegate.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace ui {
class Button;
}

class WheelChoiceSheet;

class WheelChoiceSheetDelegate {
public:
    virtual ~WheelChoiceSheetDelegate() = default;
    // "确定  " was tapped; the sheet removes itself right after.
    virtual void toobarDonBtnHaveClickResultString(WheelChoiceSheet*, const QString& /*result*/) {}
};

// A bottom sheet over the key window: a 40-point toolbar ("  取消", "确定  ") above either a
// wheel of the texts of a bundle list or a date wheel. "确定  " hands the chosen text to the
// delegate and removes the sheet; "  取消" only removes it.
//
// A text list holds texts (one wheel) or lists of texts (one wheel per list); the last entry
// decides when they differ. The result is the chosen text, or the chosen texts of every wheel
// joined (a wheel not turned yet counting its first row); an untouched single wheel reports its
// preselected row. A date sheet reports the chosen instant in UTC as "yyyy-MM-dd HH:mm:ss +0000".
class WheelChoiceSheet : public ui::Overlay,
                         public ui::PickerViewDataSource,
                         public ui::PickerViewDelegate {
    Q_OBJECT

public:
    static constexpr double ToolbarHeight = 40;
    // How much higher a sheet shown over a tab bar sits.
    static constexpr double NavControlerLift = 50;

    // A text sheet over the bundle list "plistName.plist" with `row` of `component` preselected
    // (initPickviewWithPlistName:isHaveNavControler:andRow:andComponent:).
    WheelChoiceSheet(const QString& plistName, bool isHaveNavControler, int row, int component);
    // A date sheet preset to `defaulDate`, or to now (initDatePickWithDate:datePickerMode:
    // isHaveNavControler:).
    WheelChoiceSheet(const std::optional<QDateTime>& defaulDate, ui::DatePickerMode mode,
                     bool isHaveNavControler);
    ~WheelChoiceSheet() override;

    // Adds the sheet to the key window, above everything there.
    void show();
    // Takes the sheet off the window (it is deleted soon after).
    void remove();
    // The background of a text wheel; a date sheet keeps its own.
    void setPickViewColer(const ui::Color& color);
    WheelChoiceSheetDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WheelChoiceSheetDelegate* delegate) { delegate_ = delegate; }

    QString plistName() const { return plistName_; }
    QVariantList plistArray() const { return plistArray_; }
    bool isLevelArray() const { return isLevelArray_; }
    bool isLevelString() const { return isLevelString_; }
    int selectionRow() const { return selectionRow_; }
    int selectionComponent() const { return selectionComponent_; }
    bool isHaveNavControler() const { return isHaveNavControler_; }
    int pickeviewHeight() const { return pickeviewHeight_; }
    std::optional<QString> resultString() const { return resultString_; }
    // Exactly one of the two exists.
    ui::PickerView* pickerView() const { return pickerView_; }
    ui::DatePicker* datePicker() const { return datePicker_; }
    ui::View* toolbar() const { return toolbar_; }

    int numberOfComponentsInPickerView(ui::PickerView*) override;
    int pickerViewNumberOfRowsInComponent(ui::PickerView*, int component) override;
    QString pickerViewTitleForRowForComponent(ui::PickerView*, int row, int component) override;
    void pickerViewDidSelectRowInComponent(ui::PickerView*, int row, int component) override;

private:
    void buildToolbar();
    void placeWheel(ui::View* wheel);
    void doneClick();
    QString columnText(int component, int row) const;
    QString joinedColumns(bool turnedOnly) const;

    ui::WeakDelegate<WheelChoiceSheetDelegate> delegate_;
    QString plistName_;
    QVariantList plistArray_;
    bool isLevelArray_ = false;
    bool isLevelString_ = false;
    std::vector<int> componentArray_;
    int selectionRow_ = 0;
    int selectionComponent_ = 0;
    bool isHaveNavControler_ = false;
    int pickeviewHeight_ = 0;
    std::optional<QDateTime> defaulDate_;
    std::optional<QString> resultString_;
    ui::View* toolbar_ = nullptr;
    ui::PickerView* pickerView_ = nullptr;
    ui::DatePicker* datePicker_ = nullptr;
};
