#pragma once

#include "common/widgets/PickerView.h"
#include "personal/JSProvince.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/WeakDelegate.h"

#include <vector>

class JSCityPickerView;
class SheetToolbar;

class JSCityPickerViewDelegate {
public:
    virtual ~JSCityPickerViewDelegate() = default;
    // "确定" was tapped; the picker removes itself right after.
    virtual void cityPickerViewSelectedCitySelectedProvince(JSCityPickerView*,
                                                            const PlaceDesc& city,
                                                            const PlaceDesc& province) = 0;
};

// A bottom sheet over the key window: a toolbar ("取消", "确定") over two wheels, the provinces
// of "cities.plist" and the cities of the chosen province. It reports exactly the place it shows:
// "确定" hands the chosen city and province to the delegate and removes the picker; "取消" only
// removes it. Whatever frame it is made with, it spans the screen's width at its bottom.
class JSCityPickerView : public ui::Overlay,
                         public ui::PickerViewDataSource,
                         public ui::PickerViewDelegate {
    Q_OBJECT

public:
    static constexpr double ToolbarHeight = 40;
    static constexpr double ToolbarInset = 5;

    explicit JSCityPickerView(const ui::Rect& frame = {});
    ~JSCityPickerView() override;

    // Preselects the province with that place text (else the first) and its city with that
    // place text (else the first) (setCurrentCity:andCurrentProvince:).
    void setCurrentCity(const QString& city, const QString& province);
    JSCityPickerViewDelegate* cityDelegate() const { return cityDelegate_.get(); }
    void setCityDelegate(JSCityPickerViewDelegate* delegate) { cityDelegate_ = delegate; }
    // Takes the picker off the window (it is deleted soon after).
    void remove();

    const std::vector<JSProvince>& provinces();
    ui::PickerView* pickView();
    PlaceDesc selectedProvinceDesc() const { return selectedProvinceDesc_; }
    PlaceDesc selectedCityDesc() const { return selectedCityDesc_; }
    float pickeviewHeight() const { return pickeviewHeight_; }

    int numberOfComponentsInPickerView(ui::PickerView*) override;
    int pickerViewNumberOfRowsInComponent(ui::PickerView*, int component) override;
    QString pickerViewTitleForRowForComponent(ui::PickerView*, int row, int component) override;
    void pickerViewDidSelectRowInComponent(ui::PickerView*, int row, int component) override;

private:
    const JSProvince* selectedProvince();
    void doneClick();

    ui::WeakDelegate<JSCityPickerViewDelegate> cityDelegate_;
    std::vector<JSProvince> provinces_;
    bool provincesLoaded_ = false;
    ui::PickerView* pickView_ = nullptr;
    SheetToolbar* toolbar_ = nullptr;
    PlaceDesc selectedProvinceDesc_;
    PlaceDesc selectedCityDesc_;
    float pickeviewHeight_ = 0;
};
