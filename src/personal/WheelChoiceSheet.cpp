/*
 * Builds a bottom sheet: a toolbar over either a choice wheel filled from a bundled property list
 * or a date wheel, sized to the wheel and set at the foot of the screen. A list of strings gives
 * one column; a list of lists gives one column per inner list. Turning the wheel builds
 * resultString_ from the chosen rows. doneClick fills in a result when none was built, hands it to
 * the delegate and takes the sheet off the screen.
 */
#include "personal/WheelChoiceSheet.h"

#include "personal/SheetToolbar.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {
const QString kCancelTitle = QStringLiteral("  取消");
const QString kDoneTitle = QStringLiteral("确定  ");
constexpr ui::Color kWheelColor = ui::Color::lightGrayColor();
} // namespace

WheelChoiceSheet::WheelChoiceSheet(const QString& plistName, bool isHaveNavControler, int row,
                                   int component)
    : plistName_(plistName), selectionRow_(row), selectionComponent_(component),
      isHaveNavControler_(isHaveNavControler) {
    setObjectName(QStringLiteral("wheelChoiceSheet"));
    plistArray_ = ns::Bundle::propertyList(plistName).toList();
    // Each entry overwrites both flags, so the type of the last entry decides the layout; an empty
    // list sets neither flag.
    for (const QVariant& entry : plistArray_) {
        const bool isList = entry.typeId() == QMetaType::QVariantList;
        isLevelArray_ = isList;
        isLevelString_ = !isList;
    }
    buildToolbar();
    pickerView_ = new ui::PickerView;
    pickerView_->setObjectName(QStringLiteral("choiceWheel"));
    pickerView_->setBackgroundColor(kWheelColor);
    placeWheel(pickerView_);
    pickerView_->setDataSource(this);
    pickerView_->setDelegate(this);
    // The starting row is also doneClick's fallback for a string list when the wheel was never
    // turned.
    pickerView_->selectRowInComponent(selectionRow_, selectionComponent_, true);
}

WheelChoiceSheet::WheelChoiceSheet(const std::optional<QDateTime>& defaulDate,
                                   ui::DatePickerMode mode, bool isHaveNavControler)
    : isHaveNavControler_(isHaveNavControler), defaulDate_(defaulDate) {
    setObjectName(QStringLiteral("wheelChoiceSheet"));
    buildToolbar();
    datePicker_ = new ui::DatePicker;
    datePicker_->setObjectName(QStringLiteral("dateWheel"));
    datePicker_->setLocale(QLocale(QStringLiteral("zh_CN")));
    datePicker_->setDatePickerMode(mode);
    datePicker_->setBackgroundColor(kWheelColor);
    // A valid default date turns the wheel white and starts it on that date; otherwise the wheel
    // keeps the grey of the choice wheel.
    if (defaulDate_ && defaulDate_->isValid()) {
        datePicker_->setBackgroundColor(ui::Color::whiteColor());
        datePicker_->setDate(*defaulDate_, true);
    }
    placeWheel(datePicker_);
}

WheelChoiceSheet::~WheelChoiceSheet() = default;

void WheelChoiceSheet::buildToolbar() {
    const double width = ui::Screen::mainScreen().bounds().width();
    // Cancel only takes the sheet away; done reports the result first.
    toolbar_ = new SheetToolbar(
        {0, 0, width, ToolbarHeight}, kCancelTitle, kDoneTitle, [this] { remove(); },
        [this] { doneClick(); });
    addSubview(toolbar_);
}

void WheelChoiceSheet::placeWheel(ui::View* wheel) {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double height = wheel->sizeThatFits({screen.width(), 0}).height;
    // The wheel's fitted height at screen width, plus the toolbar above it, sets the sheet's
    // height.
    pickeviewHeight_ = int(height);
    wheel->setFrame({0, ToolbarHeight, screen.width(), height});
    addSubview(wheel);
    // Over a navigation controller the sheet's bottom edge sits NavControlerLift above the
    // screen's bottom edge.
    const double lift = isHaveNavControler_ ? NavControlerLift : 0;
    setFrame({0, screen.height() - (height + ToolbarHeight) - lift, screen.width(),
              height + ToolbarHeight});
}

void WheelChoiceSheet::show() {
    if (ui::Window* window = ui::Window::keyWindow())
        window->addSubview(this);
    else
        deleteLater();
}

void WheelChoiceSheet::remove() {
    removeFromSuperview();
}

void WheelChoiceSheet::setPickViewColer(const ui::Color& color) {
    if (pickerView_)
        pickerView_->setBackgroundColor(color);
}

QString WheelChoiceSheet::columnText(int component, int row) const {
    // A string list has one column, so any other column reads empty; a row or column out of range
    // also reads empty through QList::value.
    if (isLevelString_)
        return component == 0 ? plistArray_.value(row).toString() : QString();
    if (isLevelArray_)
        return plistArray_.value(component).toList().value(row).toString();
    return {};
}

QString WheelChoiceSheet::joinedColumns(bool turnedOnly) const {
    QString joined;
    // A column never turned reads row 0, and so does every column when turnedOnly is false. With
    // columns ["A", "B"] and ["1", "2"] and only the second turned to row 1, the result is "A2".
    for (int c = 0; c < int(plistArray_.size()); ++c) {
        const bool turned =
            std::find(componentArray_.begin(), componentArray_.end(), c) != componentArray_.end();
        const int row = turnedOnly && turned ? pickerView_->selectedRowInComponent(c) : 0;
        joined += columnText(c, row);
    }
    return joined;
}

int WheelChoiceSheet::numberOfComponentsInPickerView(ui::PickerView*) {
    if (isLevelString_)
        return 1;
    return isLevelArray_ ? int(plistArray_.size()) : 0;
}

int WheelChoiceSheet::pickerViewNumberOfRowsInComponent(ui::PickerView*, int component) {
    if (isLevelString_)
        return int(plistArray_.size());
    return int(plistArray_.value(component).toList().size());
}

QString WheelChoiceSheet::pickerViewTitleForRowForComponent(ui::PickerView*, int row,
                                                            int component) {
    return columnText(component, row);
}

void WheelChoiceSheet::pickerViewDidSelectRowInComponent(ui::PickerView*, int row, int component) {
    // With one column, the result is just the chosen string.
    if (isLevelString_) {
        resultString_ = columnText(0, row);
        return;
    }
    // Each column is recorded once, the first time it is turned, so joinedColumns can tell turned
    // columns from untouched ones.
    if (std::find(componentArray_.begin(), componentArray_.end(), component) ==
        componentArray_.end())
        componentArray_.push_back(component);
    resultString_ = joinedColumns(true);
}

void WheelChoiceSheet::doneClick() {
    // A choice wheel with no result yet takes the starting row for a string list, or row 0 of
    // every column for a list of lists. A result already built is sent unchanged.
    if (pickerView_ && !resultString_) {
        if (isLevelString_ && selectionRow_ >= 0 && selectionRow_ < plistArray_.size())
            resultString_ = columnText(0, selectionRow_);
        else if (isLevelArray_)
            resultString_ = joinedColumns(false);
    } else if (datePicker_) {
        // A date wheel reports its date converted to UTC, whether or not it was turned.
        resultString_ =
            datePicker_->date().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
            QStringLiteral(" +0000");
    }
    // The delegate gets an empty string when no result was built; the sheet is removed either way.
    if (WheelChoiceSheetDelegate* d = delegate_.get())
        d->toobarDonBtnHaveClickResultString(this, resultString_.value_or(QString()));
    remove();
}
