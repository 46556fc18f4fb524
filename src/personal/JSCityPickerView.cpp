/*
 * Implements the province and city picker as a bottom sheet. The constructor sizes the wheel, puts
 * the toolbar above it and pins the sheet to the screen's bottom. The wheel asks this object for
 * its rows and titles, which come from a province list loaded from the bundle on first use. Every
 * selection or preselection reads the province row again, reloads the city column and stores both
 * choices as PlaceDesc values. doneClick hands these to the delegate and then removes the sheet.
 */
#include "personal/JSCityPickerView.h"

#include "personal/SheetToolbar.h"
#include "platform/ui/Screen.h"

namespace {
enum Column { ProvinceColumn, CityColumn };
} // namespace

JSCityPickerView::JSCityPickerView(const ui::Rect& frame) : ui::Overlay(frame) {
    setObjectName(QStringLiteral("cityPicker"));
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    ui::PickerView* wheel = pickView();
    // The wheel's natural height at the screen's width decides the height of the whole sheet.
    pickeviewHeight_ = float(wheel->sizeThatFits({screen.width(), 0}).height);
    wheel->setFrame({0, ToolbarHeight, screen.width(), pickeviewHeight_});
    addSubview(wheel);
    toolbar_ = new SheetToolbar(
        {ToolbarInset, 0, screen.width() - 2 * ToolbarInset, ToolbarHeight}, QStringLiteral("取消"),
        QStringLiteral("确定"), [this] { remove(); }, [this] { doneClick(); });
    addSubview(toolbar_);
    // With a 216-point wheel on a 667-point screen, the sheet starts at y = 667 − 256 = 411 and is
    // 256 points tall.
    setFrame({0, screen.height() - (pickeviewHeight_ + ToolbarHeight), screen.width(),
              pickeviewHeight_ + ToolbarHeight});
}

JSCityPickerView::~JSCityPickerView() = default;

const std::vector<JSProvince>& JSCityPickerView::provinces() {
    // The flag, not emptiness, marks the list as loaded, so an empty list is not read from the
    // bundle again.
    if (!provincesLoaded_) {
        provinces_ = JSProvince::provinces();
        provincesLoaded_ = true;
    }
    return provinces_;
}

ui::PickerView* JSCityPickerView::pickView() {
    if (!pickView_) {
        pickView_ = new ui::PickerView;
        pickView_->setObjectName(QStringLiteral("cityWheel"));
        pickView_->setBackgroundColor(ui::Color::whiteColor());
        pickView_->setDataSource(this);
        pickView_->setDelegate(this);
    }
    return pickView_;
}

// Gives null when the selected row lies outside the province list, as it does for an empty list.
const JSProvince* JSCityPickerView::selectedProvince() {
    const int row = pickView()->selectedRowInComponent(ProvinceColumn);
    return row >= 0 && row < int(provinces().size()) ? &provinces()[size_t(row)] : nullptr;
}

void JSCityPickerView::setCurrentCity(const QString& city, const QString& province) {
    // If no province's place text matches, the first province, row 0, is chosen.
    int provinceRow = 0;
    for (int i = 0; i < int(provinces().size()); ++i)
        if (provinces()[size_t(i)].provinceWithID == province) {
            provinceRow = i;
            break;
        }
    pickView()->selectRowInComponent(provinceRow, ProvinceColumn, true);
    const JSProvince* chosen = selectedProvince();
    if (!chosen)
        return;
    selectedProvinceDesc_ = PlaceDesc(chosen->provinceWithID);
    // indexOf gives −1 for an unknown city, and max turns that into row 0.
    const int cityRow = std::max(0, int(chosen->cities.indexOf(city)));
    // The city column is reloaded for the new province before its row is selected, so the row
    // refers to the right city list.
    pickView()->reloadComponent(CityColumn);
    pickView()->selectRowInComponent(cityRow, CityColumn, true);
    // A province without cities has no row 0, and in that case the city chosen before is kept.
    if (cityRow < chosen->cities.size())
        selectedCityDesc_ = PlaceDesc(chosen->cities.at(cityRow));
}

void JSCityPickerView::remove() {
    removeFromSuperview();
}

int JSCityPickerView::numberOfComponentsInPickerView(ui::PickerView*) {
    return 2;
}

int JSCityPickerView::pickerViewNumberOfRowsInComponent(ui::PickerView*, int component) {
    if (component == ProvinceColumn)
        return int(provinces().size());
    // The city count follows the province row that is currently selected, which is why every
    // province change reloads this column.
    const JSProvince* province = selectedProvince();
    return province ? int(province->cities.size()) : 0;
}

QString JSCityPickerView::pickerViewTitleForRowForComponent(ui::PickerView*, int row,
                                                            int component) {
    if (component == ProvinceColumn)
        return row >= 0 && row < int(provinces().size()) ? provinces()[size_t(row)].name
                                                         : QString();
    const JSProvince* province = selectedProvince();
    return province ? province->cityNameWithIndex(row).value_or(QString()) : QString();
}

void JSCityPickerView::pickerViewDidSelectRowInComponent(ui::PickerView* picker, int,
                                                         int component) {
    // The cities are reloaded first, so the city row read below belongs to the newly chosen
    // province.
    if (component == ProvinceColumn)
        picker->reloadComponent(CityColumn);
    const JSProvince* province = selectedProvince();
    if (!province)
        return;
    selectedProvinceDesc_ = PlaceDesc(province->provinceWithID);
    const int cityRow = picker->selectedRowInComponent(CityColumn);
    if (cityRow >= 0 && cityRow < province->cities.size())
        selectedCityDesc_ = PlaceDesc(province->cities.at(cityRow));
}

void JSCityPickerView::doneClick() {
    // If the delegate is not set, the sheet only closes.
    if (JSCityPickerViewDelegate* d = cityDelegate_.get())
        d->cityPickerViewSelectedCitySelectedProvince(this, selectedCityDesc_,
                                                      selectedProvinceDesc_);
    remove();
}
