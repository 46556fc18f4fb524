/*
 * Ties a PickerView to one QDateTime. The picker is its own wheel's data source and delegate: it
 * answers column counts, row counts and titles from mode_, locale_ and date_, and folds each
 * turned row back into date_. showDate pushes date_ onto the wheels without running the handler. A
 * member's turn goes through pickerViewDidSelectRowInComponent, which updates date_, shows it
 * again and only then runs changed_. A change of mode or locale reloads every column, because the
 * column count and the titles depend on them.
 */
#include "common/widgets/DatePicker.h"

#include "platform/foundation/Clock.h"

#include <algorithm>

namespace ui {

namespace {

// Column indices. In time mode Hour and Minute reuse the values 0 and 1 that Year and Month have
// in date mode.
enum DateColumn { Year, Month, Day };
enum TimeColumn { Hour, Minute };

bool isChinese(const QLocale& locale) {
    return locale.language() == QLocale::Chinese;
}

// The result is always in local time. An instant before 1900-01-01 00:00 becomes that instant, and
// one after 2100-12-31 23:59:59 becomes that one.
QDateTime clampedToYears(const QDateTime& date) {
    const QDateTime first(QDate(DatePicker::FirstYear, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(DatePicker::LastYear, 12, 31), QTime(23, 59, 59));
    return std::clamp(date.toLocalTime(), first, last);
}

} // namespace

// A zero or negative height takes the wheel's natural height, so the picker is never built flat.
DatePicker::DatePicker(const Rect& frame)
    : View(frame.size.height > 0
               ? frame
               : Rect{frame.origin, Size{frame.size.width, PickerView::NaturalHeight}}),
      date_(clampedToYears(ns::Clock::now())) {
    picker_ = new PickerView(bounds());
    picker_->setObjectName(QStringLiteral("datePickerWheel"));
    addSubview(picker_);
    // Each of these two setters reloads all columns, so the wheel asks this object for counts and
    // titles here. showDate can only place rows once the columns exist.
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    showDate();
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    picker_->reloadAllComponents();
    showDate();
}

void DatePicker::setLocale(const QLocale& locale) {
    locale_ = locale;
    picker_->reloadAllComponents();
}

void DatePicker::setDate(const QDateTime& date, bool /*animated*/) {
    if (!date.isValid())
        return;
    date_ = clampedToYears(date);
    showDate();
}

void DatePicker::showDate() {
    if (mode_ == DatePickerMode::Date) {
        // Rows are zero-based offsets: year 2024 is row 124, and May is row 4.
        picker_->selectRowInComponent(date_.date().year() - FirstYear, Year, false);
        picker_->selectRowInComponent(date_.date().month() - 1, Month, false);
        // The day column is reloaded after the month is selected, so it holds that month's count
        // of days before the day is selected into it.
        picker_->reloadComponent(Day);
        picker_->selectRowInComponent(date_.date().day() - 1, Day, false);
    } else {
        // Hour and minute rows are their own values: 13:05 selects rows 13 and 5.
        picker_->selectRowInComponent(date_.time().hour(), Hour, false);
        picker_->selectRowInComponent(date_.time().minute(), Minute, false);
    }
}

Size DatePicker::sizeThatFits(const Size& size) const {
    return {size.width, PickerView::NaturalHeight};
}

void DatePicker::layoutSubviews() {
    picker_->setFrame(bounds());
}

int DatePicker::numberOfComponentsInPickerView(PickerView*) {
    return mode_ == DatePickerMode::Date ? 3 : 2;
}

int DatePicker::pickerViewNumberOfRowsInComponent(PickerView*, int component) {
    if (mode_ == DatePickerMode::Time)
        return component == Hour ? 24 : 60;
    switch (component) {
    case Year:
        return LastYear - FirstYear + 1;
    case Month:
        return 12;
    default:
        // The day count follows the month in date_, so it changes whenever date_ moves to another
        // month.
        return date_.date().daysInMonth();
    }
}

QString DatePicker::pickerViewTitleForRowForComponent(PickerView*, int row, int component) {
    if (mode_ == DatePickerMode::Time)
        return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
    const bool chinese = isChinese(locale_);
    switch (component) {
    case Year:
        return chinese ? QStringLiteral("%1年").arg(FirstYear + row)
                       : QString::number(FirstYear + row);
    case Month:
        return chinese ? QStringLiteral("%1月").arg(row + 1)
                       : locale_.standaloneMonthName(row + 1, QLocale::ShortFormat);
    default:
        return chinese ? QStringLiteral("%1日").arg(row + 1) : QString::number(row + 1);
    }
}

void DatePicker::pickerViewDidSelectRowInComponent(PickerView*, int row, int component) {
    if (mode_ == DatePickerMode::Time) {
        // The seconds of date_ are kept whichever wheel turns.
        const QTime t = date_.time();
        date_.setTime(component == Hour ? QTime(row, t.minute(), t.second())
                                        : QTime(t.hour(), row, t.second()));
    } else {
        int year = date_.date().year();
        int month = date_.date().month();
        // The conditional just below picks the local for the turned column and gives it the new
        // value. Row 5 of Month sets month to 6, and row 30 of Year sets year to 1930.
        int day = date_.date().day();
        (component == Year    ? year
         : component == Month ? month
                              : day) = component == Year ? FirstYear + row : row + 1;
        // The day is cut to the new month's length. 31 January turned to February 2023 gives 28
        // February, and 29 February 2024 turned to 2023 also gives the 28th.
        day = std::min(day, QDate(year, month, 1).daysInMonth());
        date_.setDate(QDate(year, month, day));
    }
    // Showing again rebuilds the day column for the new month and reselects the day that may have
    // been cut.
    showDate();
    // The handler runs only from here, after a member's turn, so setDate never triggers it.
    if (changed_)
        changed_();
}

} // namespace ui
