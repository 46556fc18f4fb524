// The wheels and the two bottom sheets of the personal-information form, driven as a member
// would: tapping the rows shown on a wheel, "确定" and "取消".
#include "common/widgets/DatePicker.h"
#include "common/widgets/PickerView.h"
#include "personal/JSCityPickerView.h"
#include "personal/WheelChoiceSheet.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include "platform/ui/AppWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimeZone>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Collects each result string a sheet reports through its delegate, in order, so a test checks
// both the text and that one tap gave exactly one report.
struct SheetRecorder : WheelChoiceSheetDelegate {
    QStringList results;
    void toobarDonBtnHaveClickResultString(WheelChoiceSheet*, const QString& result) override {
        results.append(result);
    }
};

// Keeps one entry per report, stored as (city, province) in the delegate's argument order.
struct CityRecorder : JSCityPickerViewDelegate {
    std::vector<std::pair<PlaceDesc, PlaceDesc>> picks; // city, province
    void cityPickerViewSelectedCitySelectedProvince(JSCityPickerView*, const PlaceDesc& city,
                                                    const PlaceDesc& province) override {
        picks.emplace_back(city, province);
    }
};

struct PickerWidgets : ::testing::Test {
    support::ScreenDriver driver;

    // Shows the sheet and settles the driver so its layout has run before frames or rows are read;
    // the returned QPointer becomes null once the sheet is destroyed, which lets a test wait for
    // the deletion that follows a tap.
    template <typename T> QPointer<T> showSheet(T* sheet) {
        sheet->show();
        driver.settle();
        return sheet;
    }
    // Taps the row showing `text` on a wheel, as a finger on the wheel would.
    bool tapWheelRow(ui::PickerView* wheel, const QString& text) {
        // findAllText can match views outside this wheel, so only a match inside it is tapped, the
        // first one found; false when the text is not on screen in the wheel, such as a row turned
        // far out of view.
        for (ui::View* v : driver.findAllText(text))
            if (v->isDescendantOfView(wheel))
                return driver.tap(v);
        return false;
    }
};

// Input as the desktop window receives it from the window system.
void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    // Sent straight to the window's native handle with sendEvent, so it is handled before this
    // returns; ASSERT_NE here only leaves this helper, not the calling test.
    QWindow* handle = ui::AppWindow::shared().windowHandle();
    ASSERT_NE(handle, nullptr);
    // Local and scene positions are both `at`; Qt::LeftButton is the event's own button and
    // `buttons` those held after it, so a release passes Qt::NoButton.
    QMouseEvent event(type, at, at, handle->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QGuiApplication::sendEvent(handle, &event);
}

// A press, four moves of a quarter of the way each, then the release at `to`; for a drag two rows
// up the moves land at half a row, one row, one and a half and two rows.
void drag(QPointF from, QPointF to) {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void wheel(QPointF at, int notches) {
    QWindow* handle = ui::AppWindow::shared().windowHandle();
    ASSERT_NE(handle, nullptr);
    // 120 is one notch of angle delta in Qt's eighths of a degree; a positive count is a turn away
    // from the user, which the test expects to move the selection one row back.
    QWheelEvent event(at, handle->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(handle, &event);
}

// The sheet's button titles are given here with their padding spaces, while the city picker's
// buttons are found by the bare words.
const QString kDone = QStringLiteral("确定  ");
const QString kCancel = QStringLiteral("  取消");

} // namespace

// An untouched sheet built with row 2 preselected reports that row's text when "确定" is tapped.
TEST_F(PickerWidgets, UntouchedTextSheetReportsItsPreselectedRowAndGoes) {
    SheetRecorder recorder;
    auto* sheet = new WheelChoiceSheet(QStringLiteral("education"), false, 2, 0);
    sheet->setDelegate(&recorder);
    QPointer<WheelChoiceSheet> shown = showSheet(sheet);

    // On the 320 by 568 screen the 256-high sheet sits at the bottom, y = 568 - 256 = 312, with
    // the 216-high wheel under a 40-high strip (40 + 216 = 256).
    EXPECT_EQ(sheet->frame(), ui::Rect(0, 568 - 256, 320, 256));
    EXPECT_EQ(sheet->pickerView()->selectedRowInComponent(0), 2);
    EXPECT_EQ(sheet->pickerView()->frame(), ui::Rect(0, 40, 320, 216));
    ASSERT_TRUE(driver.tap(driver.findButton(kDone)));

    EXPECT_EQ(recorder.results, QStringList{QStringLiteral("大专")});
    // The sheet is out of the view tree right after the tap, while its deletion comes later, which
    // is why the QPointer is only awaited.
    EXPECT_EQ(driver.findByObjectName(QStringLiteral("wheelChoiceSheet")), nullptr);
    EXPECT_TRUE(driver.waitUntil([&] { return shown.isNull(); }));
}

// Each tap on a visible row turns the wheel to it; only the row selected when "确定" is tapped is
// reported, and only once.
TEST_F(PickerWidgets, TextSheetReportsTheRowTurnedToLast) {
    SheetRecorder recorder;
    auto* sheet = new WheelChoiceSheet(QStringLiteral("work"), false, 0, 0);
    sheet->setDelegate(&recorder);
    showSheet(sheet);
    ui::PickerView* wheel = sheet->pickerView();

    ASSERT_TRUE(tapWheelRow(wheel, QStringLiteral("公司职员"))); // row 2, shown below the band
    ASSERT_TRUE(tapWheelRow(wheel, QStringLiteral("专业人士（医生/律师/教师等）"))); // row 4
    ASSERT_TRUE(tapWheelRow(wheel, QStringLiteral("企业管理者"))); // back to row 1
    EXPECT_EQ(wheel->selectedRowInComponent(0), 1);
    ASSERT_TRUE(driver.tap(driver.findButton(kDone)));

    EXPECT_EQ(recorder.results, QStringList{QStringLiteral("企业管理者")});
}

TEST_F(PickerWidgets, MouseDragsClicksAndTheWheelTurnTheWheel) {
    SheetRecorder recorder;
    auto* sheet = new WheelChoiceSheet(QStringLiteral("work"), false, 0, 0);
    sheet->setDelegate(&recorder);
    showSheet(sheet);
    ui::PickerView* wheelView = sheet->pickerView();
    // The centre of the selection band in window coordinates: the sheet's top, then the toolbar,
    // then half the wheel's natural height.
    const double band =
        sheet->frame().y() + WheelChoiceSheet::ToolbarHeight + ui::PickerView::NaturalHeight / 2;
    const double row = ui::PickerView::RowHeight;

    // Dragging up moves later rows into the band, so two row heights up from row 0 selects row 2.
    drag({160, band}, {160, band - 2 * row}); // two rows up: two rows on
    EXPECT_EQ(wheelView->selectedRowInComponent(0), 2);
    // A click without movement on the row just below the band turns the wheel one row on, from 2
    // to 3.
    mouse(QEvent::MouseButtonPress, {40, band + row}, Qt::LeftButton); // the row below the band
    mouse(QEvent::MouseButtonRelease, {40, band + row}, Qt::NoButton);
    EXPECT_EQ(wheelView->selectedRowInComponent(0), 3);
    wheel({160, band}, 1); // one notch back
    EXPECT_EQ(wheelView->selectedRowInComponent(0), 2);
    ASSERT_TRUE(driver.tap(driver.findButton(kDone)));

    // Row 2's text, as in the previous test: the drag, the click and the notch together leave the
    // wheel on row 2.
    EXPECT_EQ(recorder.results, QStringList{QStringLiteral("公司职员")});
}

// Cancel on either sheet removes it and calls no delegate; the city picker is added to the window
// directly rather than through showSheet.
TEST_F(PickerWidgets, CancelClosesEitherSheetWithoutAWord) {
    SheetRecorder sheetRecorder;
    auto* sheet = new WheelChoiceSheet(QStringLiteral("sex"), false, 1, 0);
    sheet->setDelegate(&sheetRecorder);
    showSheet(sheet);
    ASSERT_TRUE(driver.tap(driver.findButton(kCancel)));

    CityRecorder cityRecorder;
    auto* picker = new JSCityPickerView;
    picker->setCityDelegate(&cityRecorder);
    driver.window()->addSubview(picker);
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("取消"))));

    EXPECT_TRUE(sheetRecorder.results.isEmpty());
    EXPECT_TRUE(cityRecorder.picks.empty());
    EXPECT_EQ(driver.findByObjectName(QStringLiteral("wheelChoiceSheet")), nullptr);
    EXPECT_EQ(driver.findByObjectName(QStringLiteral("cityPicker")), nullptr);
}

// None of these sheets is shown, so the test deletes them itself at the end.
TEST_F(PickerWidgets, SheetPlacementAndWheelColours) {
    auto* lifted = new WheelChoiceSheet(QStringLiteral("sex"), true, 0, 0);
    auto* white = new WheelChoiceSheet(QStringLiteral("sex"), false, 0, 0);
    white->setPickViewColer(ui::Color::whiteColor());
    auto* plainDate = new WheelChoiceSheet(std::nullopt, ui::DatePickerMode::Date, false);
    auto* presetDate = new WheelChoiceSheet(QDateTime(QDate(1990, 5, 17), QTime(0, 0)),
                                            ui::DatePickerMode::Date, false);
    presetDate->setPickViewColer(ui::Color::redColor());

    // Passing true lifts the sheet 50 points above the bottom: 568 - 256 - 50 = 262.
    EXPECT_EQ(lifted->frame(), ui::Rect(0, 568 - 256 - 50, 320, 256));
    EXPECT_EQ(lifted->pickerView()->backgroundColor(), ui::Color::lightGrayColor());
    EXPECT_EQ(white->pickerView()->backgroundColor(), ui::Color::whiteColor());
    // Wheels default to light grey and setPickViewColer sets a text sheet's wheel, while the date
    // picker of a sheet built with a date is expected to be white even after red is set.
    EXPECT_EQ(plainDate->datePicker()->backgroundColor(), ui::Color::lightGrayColor());
    EXPECT_EQ(presetDate->datePicker()->backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(presetDate->datePicker()->date().date(), QDate(1990, 5, 17));
    EXPECT_EQ(presetDate->pickeviewHeight(), 216);
    for (auto* sheet : {lifted, white, plainDate, presetDate})
        delete sheet;
}

// With the clock fixed, an untouched date sheet given no date reports the clock's instant, and
// turning only the year wheel keeps month, day and time; both are written in UTC with a +0000
// offset.
TEST_F(PickerWidgets, DateSheetReportsTheChosenInstantInUtc) {
    ns::Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(12, 30, 5), QTimeZone::utc()));
    SheetRecorder recorder;
    auto* untouched = new WheelChoiceSheet(std::nullopt, ui::DatePickerMode::Date, false);
    untouched->setDelegate(&recorder);
    showSheet(untouched);
    ASSERT_TRUE(driver.tap(driver.findButton(kDone)));

    auto* turned = new WheelChoiceSheet(std::nullopt, ui::DatePickerMode::Date, false);
    turned->setDelegate(&recorder);
    showSheet(turned);
    // A year row can only be tapped while it is shown on the wheel, hence a year close to the
    // clock's.
    ASSERT_TRUE(tapWheelRow(turned->datePicker()->pickerView(), QStringLiteral("2024年")));
    ASSERT_TRUE(driver.tap(driver.findButton(kDone)));

    EXPECT_EQ(recorder.results, QStringList({QStringLiteral("2026-06-01 12:30:05 +0000"),
                                             QStringLiteral("2024-06-01 12:30:05 +0000")}));
}

// The plist is an array of arrays, one per wheel; POLLMINT_RESOURCES points at its folder before
// any sheet is built, and the "range" sheet is expected to load it from there.
TEST_F(PickerWidgets, ListOfListsSheetJoinsEveryWheelAndAMissingListReportsNothing) {
    const QString folder = support::testFolder() + QStringLiteral("/resources");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/range.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<array><string>早</string><string>午</string><string>晚</string></array>
<array><string>八点</string><string>九点</string></array>
</array></plist>)");
    file.close();
    qputenv("POLLMINT_RESOURCES", folder.toUtf8());
    SheetRecorder recorder;

    auto* untouched = new WheelChoiceSheet(QStringLiteral("range"), false, 1, 1);
    untouched->setDelegate(&recorder);
    showSheet(untouched);
    // A list of lists gives one wheel per inner array, two here.
    EXPECT_TRUE(untouched->isLevelArray());
    EXPECT_EQ(untouched->pickerView()->numberOfComponents(), 2);
    ASSERT_TRUE(driver.tap(driver.findButton(kDone)));

    auto* turned = new WheelChoiceSheet(QStringLiteral("range"), false, 1, 1);
    turned->setDelegate(&recorder);
    showSheet(turned);
    // Only the first wheel is turned; the second still counts its first row, so the result joins
    // "晚" and "八点" with no separator.
    ASSERT_TRUE(tapWheelRow(turned->pickerView(), QStringLiteral("晚")));
    ASSERT_TRUE(driver.tap(driver.findButton(kDone)));

    // A name with no list gives no wheels, and "确定" still reports once, with an empty string.
    auto* missing = new WheelChoiceSheet(QStringLiteral("nothing"), false, 0, 0);
    missing->setDelegate(&recorder);
    showSheet(missing);
    EXPECT_EQ(missing->pickerView()->numberOfComponents(), 0);
    ASSERT_TRUE(driver.tap(driver.findButton(kDone)));

    // The second wheel was preselected on "九点" but counts its first row until it is turned.
    EXPECT_EQ(recorder.results,
              QStringList({QStringLiteral("早八点"), QStringLiteral("晚八点"), QString()}));
}

// setCurrentCity takes "name-id" texts. An unknown province makes both reports "北京-1", and an
// unknown city in a known province reports "石家庄-4" within that province. Tapping a province row
// turns the city wheel to that province's first city, which "确定" then reports.
TEST_F(PickerWidgets, CityPickerReportsWhatItShows) {
    struct Case {
        QString city;
        QString province;
        QString tapProvince; // a province row tapped before "确定", if any
        PlaceDesc reportedCity;
        PlaceDesc reportedProvince;
    };
    const std::vector<Case> cases = {
        {"唐山-5", "河北-3", {}, PlaceDesc("唐山-5"), PlaceDesc("河北-3")},
        {"唐山-5", "不存在-999", {}, PlaceDesc("北京-1"), PlaceDesc("北京-1")},
        {"不存在-998", "河北-3", {}, PlaceDesc("石家庄-4"), PlaceDesc("河北-3")},
        {"石家庄-4", "河北-3", "北京", PlaceDesc("北京-1"), PlaceDesc("北京-1")},
        {"北京-1", "北京-1", "河北", PlaceDesc("石家庄-4"), PlaceDesc("河北-3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city.toStdString() + " " + c.province.toStdString());
        CityRecorder recorder;
        // The frame given is not kept: the picker takes the bottom 256 points of the screen, as
        // checked below.
        auto* picker = new JSCityPickerView({10, 10, 100, 100});
        picker->setCityDelegate(&recorder);
        picker->setCurrentCity(c.city, c.province);
        driver.window()->addSubview(picker);
        EXPECT_EQ(picker->frame(), ui::Rect(0, 568 - 256, 320, 256));
        if (!c.tapProvince.isEmpty()) {
            ui::PickerView* wheel = picker->pickView();
            bool tapped = false;
            // The wheel shows names without their ids; `!tapped` stops after the first successful
            // tap inside the wheel.
            for (ui::View* v : driver.findAllText(c.tapProvince))
                if (v->isDescendantOfView(wheel) && !tapped)
                    tapped = driver.tap(v);
            ASSERT_TRUE(tapped);
            // Component 1 is the city wheel, and after the province tap it must show the city
            // about to be reported.
            EXPECT_EQ(wheel->visibleTitlesInComponent(1).contains(c.reportedCity.name), true);
        }

        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("确定"))));

        // One "确定" gives exactly one report, and the picker leaves the window.
        ASSERT_EQ(recorder.picks.size(), 1u);
        EXPECT_EQ(recorder.picks[0].first, c.reportedCity);
        EXPECT_EQ(recorder.picks[0].second, c.reportedProvince);
        EXPECT_EQ(driver.findByObjectName(QStringLiteral("cityPicker")), nullptr);
    }
}

// PlaceDesc cuts at hyphens: the name is the first piece and the id the second, so "甲-12-34" drops
// "34", and text with no hyphen is all name with an empty id.
TEST(PlaceDesc, CutsAtEveryHyphen) {
    struct Case {
        QString text;
        QString name;
        QString placeID;
    };
    const std::vector<Case> cases = {
        {"河北-3", "河北", "3"},
        {"甲-12-34", "甲", "12"},
        {"无号", "无号", ""},
    };
    for (const auto& c : cases) {
        const PlaceDesc p(c.text);
        EXPECT_EQ(p.name, c.name) << c.text.toStdString();
        EXPECT_EQ(p.placeID, c.placeID) << c.text.toStdString();
    }
    // An empty JSProvince has no city at index 0 and answers nullopt rather than failing.
    EXPECT_EQ(JSProvince().cityNameWithIndex(0), std::nullopt);
}

// With day 31 set, turning the month wheel from January to February clamps the day to 28 in a
// non-leap year. The day wheel shrinks to 28 rows, the last at index 27 titled "28日", and the
// handler is called once. setDate afterwards does not call it.
TEST(DatePicker, TurningAMonthKeepsTheDayWithinIt) {
    ui::DatePicker picker;
    picker.setLocale(QLocale(QStringLiteral("zh_CN")));
    picker.setDate(QDateTime(QDate(2023, 1, 31), QTime(9, 15)));
    int changes = 0;
    picker.setValueChangedHandler([&] { ++changes; });

    ASSERT_TRUE(picker.pickerView()->turnComponentToRow(1, 1)); // February

    EXPECT_EQ(picker.date(), QDateTime(QDate(2023, 2, 28), QTime(9, 15)));
    EXPECT_EQ(picker.pickerView()->numberOfRowsInComponent(2), 28);
    EXPECT_EQ(picker.pickerView()->titleForRowInComponent(27, 2), QStringLiteral("28日"));
    EXPECT_EQ(changes, 1);
    picker.setDate(QDateTime(QDate(2024, 2, 29), QTime(9, 15)));
    EXPECT_EQ(changes, 1);
}
