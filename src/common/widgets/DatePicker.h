#pragma once

#include "common/widgets/PickerView.h"

#include <QDateTime>
#include <QLocale>
#include <functional>

namespace ui {

enum class DatePickerMode { Time, Date };

// Wheels for a date (year, month, day) or a time of day (hours, minutes) in the device's time
// zone. Turning a wheel keeps the other parts of the date (a day past the end of the new month
// becomes its last day) and runs the value-changed handler. A Chinese locale writes "2024年",
// "5月", "17日"; other locales write the year and day as numbers and the month by name. Years run
// from 1900 to 2100. Starts at the current time of ns::Clock. A plain view rather than a control,
// so that a tap on one of its rows reaches the row.
class DatePicker : public View, public PickerViewDataSource, public PickerViewDelegate {
    Q_OBJECT

public:
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 2100;

    explicit DatePicker(const Rect& frame = {});

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    QLocale locale() const { return locale_; }
    void setLocale(const QLocale& locale);

    // In local time; a date outside the years above is clamped to them.
    QDateTime date() const { return date_; }
    // Sets the wheels from code: the handler does not run. `animated` changes nothing.
    void setDate(const QDateTime& date, bool animated = false);
    // Runs after a member's turn changed the date.
    void setValueChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    PickerView* pickerView() const { return picker_; }

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

    int numberOfComponentsInPickerView(PickerView*) override;
    int pickerViewNumberOfRowsInComponent(PickerView*, int component) override;
    QString pickerViewTitleForRowForComponent(PickerView*, int row, int component) override;
    void pickerViewDidSelectRowInComponent(PickerView*, int row, int component) override;

private:
    void showDate();

    PickerView* picker_ = nullptr;
    DatePickerMode mode_ = DatePickerMode::Date;
    QLocale locale_;
    QDateTime date_;
    std::function<void()> changed_;
};

} // namespace ui
