#pragma once

#include "common/screens/BaseViewController.h"
#include "net/TapGuard.h"
#include "personal/JSCityPickerView.h"
#include "personal/WheelChoiceSheet.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>
#include <optional>

// The personal-information form that questionnaires require: twelve answers picked with choice
// sheets, date sheets and the city picker, loaded with "getBasic" each time the form comes into
// view and saved with "updateBasic" after the save checks (ProfileSave). The answers live as
// display texts in RegisterManager and become the server's codes only when saved.
//
// Opened from the questionnaire tab with `fromViewcontroller` "1": after the save's "恭喜" alert
// it sends "createSurveySource" and opens the questionnaire page titled `titleStr`. Opened from
// anywhere else it pops itself after that alert.
class persondetailViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public WheelChoiceSheetDelegate,
                                   public JSCityPickerViewDelegate {
    Q_OBJECT

public:
    static constexpr int SaveSuccessAlertTag = 2000;
    static constexpr int BasicLoginFailureAlertTag = 199;
    static constexpr int SheetTagBase = 200;
    static constexpr int RowCount = 12;
    enum Row {
        SexRow,
        BirthdayRow,
        CityRow,
        MarriageRow,
        EducationRow,
        JobRow,
        SalaryRow,
        FamilyIncomeRow,
        CarRow,
        HouseRow,
        BabyRow,
        BabyBirthdayRow,
    };

    persondetailViewController();
    ~persondetailViewController() override;

    std::optional<QString> titleStr() const { return titleStr_; }
    void setTitleStr(const std::optional<QString>& titleStr) { titleStr_ = titleStr; }
    QString fromViewcontroller() const { return fromViewcontroller_; }
    void setFromViewcontroller(const QString& from) { fromViewcontroller_ = from; }

    // What the rows show at their right, in row order.
    QStringList rightDataArray() const { return rightDataArray_; }
    // The member's place as name-code texts, handed to the city picker.
    QString currentCity() const { return currentCity_; }
    QString currentProvince() const { return currentProvince_; }
    ui::TableView* tableView() const { return tableView_; }
    WheelChoiceSheet* choiceSheet() const { return sheet_; }
    JSCityPickerView* cityPicker() const { return cityPicker_; }

    // "保存".
    void saveClick();
    // Back waits while a save (and the source it creates) is under way: the form stays until
    // its outcome.
    const TapGuard* backWaitsFor() const override { return &saveTap_; }
    bool saveBusy() const { return saveTap_.busy(); }

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView*, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

    void toobarDonBtnHaveClickResultString(WheelChoiceSheet* sheet, const QString& result) override;
    void cityPickerViewSelectedCitySelectedProvince(JSCityPickerView*, const PlaceDesc& city,
                                                    const PlaceDesc& province) override;
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void getBasic();
    void showBasic(const ServerReply& reply);
    void afterSaveSuccess();
    void showStartPage();

    void rowTapped(int row);
    void openChoiceSheet(int row, const QString& listName, int preselectedRow);
    void openDateSheet(int row, const std::optional<QString>& current);
    void openCityPicker();
    void closeChoiceSheet();
    void closeCityPicker();
    void dateChosen(int row, const QString& result);
    // Sets a row's answer and what it shows; an empty text clears the answer.
    void setRowValue(int row, const QString& text);
    std::optional<QString> answer(int row) const;

    std::optional<QString> titleStr_;
    QString fromViewcontroller_;
    QStringList rightDataArray_;
    QString currentCity_;
    QString currentProvince_;
    std::optional<ui::IndexPath> selectedIndex_;
    ui::TableView* tableView_ = nullptr;
    QPointer<WheelChoiceSheet> sheet_;
    QPointer<JSCityPickerView> cityPicker_;
    // "保存" takes no second tap until "updateBasic" has an outcome.
    TapGuard saveTap_;
};
