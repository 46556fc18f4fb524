/*
 * Runs the personal-information form: each time it comes into view it loads the member's answers
 * from the server, keeps them in the shared RegisterManager record and in the texts the rows show,
 * lets the member change them through sheets and the city picker, and saves them after
 * ProfileSave's checks. Every answer goes through setRowValue, which keeps the shared record and
 * rightDataArray_ in step; answer() reads them back through the same row table. A tapped row opens
 * a WheelChoiceSheet tagged with SheetTagBase plus its row, and the sheet's result finds its row
 * again through that tag. Overlays sit on the key window rather than in this view, so the form
 * closes them when it disappears or is destroyed. Saving writes the answers to user defaults,
 * sends them, and after the success alert either pops the form or opens the questionnaire page.
 */
#include "personal/persondetailViewController.h"

#include "common/records/GetSelfBasicInfoModel.h"
#include "common/records/RegisterManager.h"
#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppLook.h"
#include "common/widgets/HUDNotice.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "personal/PersonalAnswerCodes.h"
#include "personal/ProfileSave.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <array>

namespace {

// Used both as the table's row height and by the height delegate method, so the two stay equal.
constexpr double kRowHeight = 50;
constexpr double kSectionHeaderHeight = 24;
constexpr double kTitleFontSize = 15;
constexpr double kValueFontSize = 13;
// Compared with the job answer: a student may not pick a salary, and choosing this job clears the
// salary row.
const QString kStudent = QStringLiteral("学生");
const QString kHas = QStringLiteral("有");
const QString kNone = QStringLiteral("无");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// One row of the form: its title, the user-defaults key, a pointer to the member of
// RegisterManager that holds its answer, and the name of its choice list; the key is a reference,
// so it must name an object that outlives the table.
struct RowSpec {
    const char16_t* title;
    const QString& key; // the settings key, also the stem of the row's object names
    std::optional<QString> RegisterManager::*answer;
    const char16_t* list; // the answer list of a choice sheet, else null
};

// Indexed by the Row enum, so the entries must follow the enum's order exactly; the three rows
// with a null list (birthday, city, baby birthday) are handled in rowTapped before a choice sheet
// could be opened.
const std::array<RowSpec, persondetailViewController::RowCount>& rows() {
    static const std::array<RowSpec, persondetailViewController::RowCount> specs{{
        {u"性别", keys::sex, &RegisterManager::sex, u"sex"},
        {u"出生年月", keys::birthday, &RegisterManager::birthday, nullptr},
        {u"城市", keys::city, &RegisterManager::city, nullptr},
        {u"婚姻状况", keys::marriage, &RegisterManager::marriage, u"marry"},
        {u"学历", keys::education, &RegisterManager::education, u"education"},
        {u"职业", keys::job, &RegisterManager::job, u"work"},
        {u"月薪", keys::salary, &RegisterManager::salary, u"salary"},
        {u"家庭月收入", keys::family_income, &RegisterManager::family_income, u"monthmoney"},
        {u"私家车", keys::car, &RegisterManager::car, u"car"},
        {u"房产", keys::house, &RegisterManager::house, u"house"},
        {u"是否有小孩", keys::baby, &RegisterManager::baby, u"child"},
        {u"最小孩子生日", keys::baby_birthday, &RegisterManager::baby_birthday, nullptr},
    }};
    return specs;
}

// The form's row: its title at the left, the answer in a light grey label at the right.
class PersonDetailCell : public ui::TableViewCell {
public:
    PersonDetailCell() : ui::TableViewCell(ui::TableViewCellStyle::Default) {
        const double width = ui::Screen::mainScreen().bounds().width();
        textLabel()->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
        setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // The value label ends 35 points short of the right edge so the disclosure arrow fits, and
        // 17.5 plus half of 15 centres it in a 50-point row; on a 375-point screen it spans x 150
        // to 340.
        value = new ui::Label({width - 225, 17.5, 190, 15});
        value->setTextAlignment(ui::TextAlignment::Right);
        value->setTextColor(ui::Color::lightGrayColor());
        value->setFont(ui::Font::systemFontOfSize(kValueFontSize));
        contentView()->addSubview(value);
    }
    ui::Label* value = nullptr;
};

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

QString textOf(const std::optional<QString>& text) {
    return text.value_or(QString());
}

// Turns a "yyyy-MM-dd" answer into that day's local midnight; an absent or unparsable text gives
// nullopt, which lets the date sheet start on now.
std::optional<QDateTime> dayFromText(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    const QDate day = QDate::fromString(*text, kDateFormat);
    if (!day.isValid())
        return std::nullopt;
    return QDateTime(day, QTime(0, 0));
}

} // namespace

persondetailViewController::persondetailViewController() {
    // The rows show nothing until "getBasic" answers, and the answers the save checks and sends
    // are the ones the rows show: what the shared record held before (another member's, a
    // choice left unsaved) is forgotten.
    for (int row = 0; row < RowCount; ++row) {
        // Appending first gives setRowValue an existing slot for rightDataArray_[row]; indexing an
        // empty list there would be out of range.
        rightDataArray_.append(QString());
        setRowValue(row, QString());
    }
}

persondetailViewController::~persondetailViewController() {
    // The sheet and the city picker live on the key window, not under this view, so they would
    // outlast the form unless removed here.
    closeChoiceSheet();
    closeCityPicker();
}

void persondetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();

    auto* save = new ui::Button({0, 0, 30, 20});
    save->setObjectName(QStringLiteral("saveButton"));
    save->setTitle(QStringLiteral("保存"));
    save->setTitleColor(ui::Color::whiteColor());
    save->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(kValueFontSize));
    save->addTarget([this] { saveClick(); }, ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(save));

    // The table's height is the screen's minus the bars above and below it.
    tableView_ = new ui::TableView({0, 0, screen.width(), screen.height() - AppLook::barsHeight},
                                   ui::TableViewStyle::Grouped);
    tableView_->setObjectName(QStringLiteral("personDetailTable"));
    tableView_->setRowHeight(kRowHeight);
    tableView_->setSectionHeaderHeight(kSectionHeaderHeight);
    tableView_->setTableHeaderView(new ui::View({0, 0, screen.width(), 20}));
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // The hint (a 15-point line centred 22.5 points down) reaches below the 20-point table
    // header into the section header's band. A view cuts its subviews at its edges here, so the
    // hint lies in the table's content itself, as tall as its font's line.
    const ui::Font hintFont = ui::Font::systemFontOfSize(kTitleFontSize);
    const double hintHeight = hintFont.lineHeight();
    auto* hint = new ui::Label({18, 22.5 - hintHeight / 2, 250, hintHeight});
    hint->setObjectName(QStringLiteral("profileHint"));
    hint->setText(QStringLiteral("完善资料获取更多赚钱机会"));
    hint->setTextColor(ui::Color::lightGrayColor());
    hint->setFont(hintFont);
    tableView_->addSubview(hint);
    view()->addSubview(tableView_);
}

void persondetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    getBasic();
}

void persondetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Leaving the form takes its overlays off the key window, so none stays above the next screen.
    closeChoiceSheet();
    closeCityPicker();
}

// ---- rows ----------------------------------------------------------------------------------

int persondetailViewController::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return RowCount;
}

ui::TableViewCell*
persondetailViewController::tableViewCellForRowAtIndexPath(ui::TableView*,
                                                           const ui::IndexPath& path) {
    // at() throws for a row outside the twelve specs.
    const RowSpec& spec = rows().at(size_t(path.row));
    auto* cell = new PersonDetailCell;
    cell->setObjectName(spec.key + QStringLiteral("Row"));
    cell->value->setObjectName(spec.key + QStringLiteral("Value"));
    cell->textLabel()->setText(QString::fromUtf16(spec.title));
    // value() gives an empty text rather than failing if the row has no entry.
    cell->value->setText(rightDataArray_.value(path.row));
    return cell;
}

double persondetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                                    const ui::IndexPath&) {
    return kRowHeight;
}

double persondetailViewController::tableViewHeightForHeaderInSection(ui::TableView*, int) {
    return kSectionHeaderHeight;
}

void persondetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                                  const ui::IndexPath& path) {
    if (path.row == CityRow)
        selectedIndex_ = path;
    rowTapped(path.row);
}

std::optional<QString> persondetailViewController::answer(int row) const {
    // Reads the row's answer straight from the shared record through the spec's member pointer.
    return RegisterManager::shareManager().*(rows().at(size_t(row)).answer);
}

void persondetailViewController::setRowValue(int row, const QString& text) {
    // An empty text is stored as absent, so answer() and the save treat it as unanswered, while
    // the row keeps showing the empty text.
    RegisterManager::shareManager().*(rows().at(size_t(row)).answer) =
        text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    rightDataArray_[row] = text;
}

void persondetailViewController::rowTapped(int row) {
    // The city picker is closed on every tap; an open choice sheet is closed only when a row other
    // than the city opens, so at most one sheet and one picker exist at once.
    closeCityPicker();
    if (row == CityRow) {
        openCityPicker();
        return;
    }
    closeChoiceSheet();
    const RowSpec& spec = rows().at(size_t(row));
    const std::optional<QString> current = answer(row);
    switch (row) {
    case BirthdayRow:
        openDateSheet(row, current);
        return;
    case BabyBirthdayRow:
        // The baby's birthday opens only once the children answer exists, isn't empty and isn't
        // kNone; otherwise the tap does nothing.
        if (const auto baby = answer(BabyRow); baby && !baby->isEmpty() && *baby != kNone)
            openDateSheet(row, current);
        return;
    case SalaryRow:
        // An absent job compares unequal to kStudent, so the salary sheet still opens.
        if (answer(JobRow) == kStudent) {
            HUDNotice::showError(QStringLiteral("学生不需要选择月薪"));
            return;
        }
        break;
    default:
        break;
    }
    const QString listName = QString::fromUtf16(spec.list);
    // Gender, house and children are preselected by their fixed orders; the other lists by the
    // current text's position. Either way an unknown text starts on the first row.
    const int position = current ? int(PersonalAnswerCodes::list(listName).indexOf(*current)) : -1;
    openChoiceSheet(row, listName, std::max(0, position));
}

void persondetailViewController::openChoiceSheet(int row, const QString& listName,
                                                 int preselectedRow) {
    auto* sheet = new WheelChoiceSheet(listName, false, preselectedRow, 0);
    sheet->setDelegate(this);
    // The tag carries the row back to toobarDonBtnHaveClickResultString: the job row (5) gets 205.
    sheet->setTag(SheetTagBase + row);
    sheet->setPickViewColer(ui::Color::whiteColor());
    sheet_ = sheet;
    sheet->show();
}

void persondetailViewController::openDateSheet(int row, const std::optional<QString>& current) {
    // The sheet starts on the current answer's day, or on now when the answer is absent or
    // unparsable.
    auto* sheet = new WheelChoiceSheet(dayFromText(current), ui::DatePickerMode::Date, false);
    sheet->setDelegate(this);
    sheet->setTag(SheetTagBase + row);
    sheet_ = sheet;
    sheet->show();
}

void persondetailViewController::openCityPicker() {
    auto* picker = new JSCityPickerView(ui::Screen::mainScreen().bounds());
    picker->setCityDelegate(this);
    // The picker is seeded with the name-code texts that showBasic or the last city choice left.
    picker->setCurrentCity(currentCity_, currentProvince_);
    cityPicker_ = picker;
    // With no key window the picker is never shown and is deleted later; cityPicker_ is a QPointer
    // and becomes null then.
    if (ui::Window* window = ui::Window::keyWindow())
        window->addSubview(picker);
    else
        picker->deleteLater();
}

void persondetailViewController::closeChoiceSheet() {
    // sheet_ is a QPointer, so a sheet that has already removed itself and been deleted reads as
    // null here and is skipped.
    if (sheet_)
        sheet_->remove();
    sheet_ = nullptr;
}

void persondetailViewController::closeCityPicker() {
    if (cityPicker_)
        cityPicker_->remove();
    cityPicker_ = nullptr;
}

// ---- picker results ------------------------------------------------------------------------

void persondetailViewController::toobarDonBtnHaveClickResultString(WheelChoiceSheet* sheet,
                                                                   const QString& result) {
    // The tag set when the sheet opened gives back its row: tag 205 is row 5, the job.
    const int row = sheet->tag() - SheetTagBase;
    // Tags outside the form's rows, and the city row, which never opens a sheet, are ignored.
    if (row < 0 || row >= RowCount || row == CityRow)
        return;
    if (row == BirthdayRow || row == BabyBirthdayRow) {
        dateChosen(row, result);
    } else {
        setRowValue(row, result);
        // Becoming a student clears the salary, since a student may not choose one.
        if (row == JobRow && result == kStudent)
            setRowValue(SalaryRow, {});
        // Answering no children clears the child's birthday, which can then no longer be opened
        // either.
        if (row == BabyRow && result == kNone)
            setRowValue(BabyBirthdayRow, {});
    }
    tableView_->reloadData();
}

void persondetailViewController::dateChosen(int row, const QString& result) {
    // Parses the sheet's UTC result; a text that does not parse changes nothing.
    const std::optional<QDateTime> chosen = PersonalAnswerCodes::dateFromSheetResult(result);
    if (!chosen)
        return;
    if (row == BirthdayRow) {
        const double age = PersonalAnswerCodes::ageInYears(*chosen, ns::Clock::now());
        // The age must lie strictly between the two bounds: an age equal to either bound is
        // refused and the answer stays as it was.
        if (!(age > PersonalAnswerCodes::MinimumAge && age < PersonalAnswerCodes::MaximumAge)) {
            HUDNotice::showError(QStringLiteral("年龄必须介于14~70之间"));
            return;
        }
    }
    // The UTC instant is turned back into local time before formatting: at UTC+8, "2000-05-01
    // 16:00:00 +0000" is local midnight of 2000-05-02 and is stored as "2000-05-02".
    setRowValue(row, chosen->toLocalTime().toString(kDateFormat));
}

void persondetailViewController::cityPickerViewSelectedCitySelectedProvince(
    JSCityPickerView*, const PlaceDesc& city, const PlaceDesc& province) {
    setRowValue(CityRow, PersonalAnswerCodes::placeText(province.name, city.name));
    // Names and codes of both places are kept in user defaults besides the row text.
    store().setObject(city.name, keys::cityName);
    store().setObject(city.placeID, keys::cityCode);
    store().setObject(province.name, keys::provinceName);
    store().setObject(province.placeID, keys::provinceCode);
    store().synchronize();
    // Remembered so the next city picker opens on this choice.
    currentCity_ = city.placeText();
    currentProvince_ = province.placeText();
    tableView_->reloadData();
}

// ---- loading -------------------------------------------------------------------------------

void persondetailViewController::getBasic() {
    // The plain road: "do.php" without the version, every code to the screen.
    PMHttpTool::send(this, PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("getBasic")),
                     {.success = [this](const ServerReply& reply) {
                         // A success without the member's record is refused: nothing stored
                         // changes.
                         if (reply.code == 1 && reply.data.isObject())
                             showBasic(reply);
                         else
                             showAlert(QStringLiteral("警告"),
                                       reply.refusalText(QStringLiteral("获取个人资料失败")),
                                       {QStringLiteral("确认")},
                                       reply.code == -1 ? BasicLoginFailureAlertTag : 0);
                     }});
}

void persondetailViewController::showBasic(const ServerReply& reply) {
    const GetSelfBasicInfoModel model = GetSelfBasicInfoModel::modelWithDic(reply.dataObject());
    // The server's codes become the display texts the rows show and the save checks.
    const PersonalAnswerCodes::Decoded d = PersonalAnswerCodes::decode(model);
    // An empty answer is an absent key.
    const auto storeAnswer = [](const QString& key, const QString& text) {
        if (text.isEmpty())
            store().removeObjectForKey(key);
        else
            store().setObject(text, key);
    };
    storeAnswer(keys::sex, d.sex);
    // A record without a birthday leaves the stored key as it was, while the row itself is emptied
    // below.
    if (d.birthday)
        storeAnswer(keys::birthday, *d.birthday);
    storeAnswer(keys::marriage, d.marriage);
    storeAnswer(keys::education, d.education);
    storeAnswer(keys::job, d.job);
    storeAnswer(keys::salary, d.salary);
    storeAnswer(keys::family_income, d.family_income);
    storeAnswer(keys::house, d.house);
    storeAnswer(keys::car, d.car);
    storeAnswer(keys::baby, d.baby);
    if (d.baby_birthday)
        storeAnswer(keys::baby_birthday, *d.baby_birthday);

    QString placeText;
    // When no place is found the city key is removed below, but the stored codes and the texts
    // handed to the picker keep their earlier values.
    if (const auto place = PersonalAnswerCodes::place(model.province, model.city)) {
        placeText = place->text;
        currentCity_ = QStringLiteral("%1-%2").arg(place->cityName).arg(place->cityCode);
        currentProvince_ =
            QStringLiteral("%1-%2").arg(place->provinceName).arg(place->provinceCode);
        store().setObject(QString::number(place->cityCode), keys::cityCode);
        store().setObject(QString::number(place->provinceCode), keys::provinceCode);
    }
    storeAnswer(keys::city, placeText);
    // What the record lacks leaves the member's summary alone.
    const QJsonObject data = reply.dataObject();
    if (!model.avatar.isEmpty())
        store().setObject(model.avatar, keys::hostAvatar);
    if (!model.nickname.isEmpty())
        store().setObject(model.nickname, keys::nickName);
    // The grade is stored only when the record has the key, since the model's number alone can't
    // tell a missing grade from a real one.
    if (data.contains(QStringLiteral("grade")))
        store().setObject(QString::number(model.grade), keys::grade);
    store().synchronize();

    // Listed in Row order (city third, car before house), since each text is written to the row
    // with the same index.
    const QStringList texts{
        d.sex,    textOf(d.birthday), placeText, d.marriage, d.education, d.job,
        d.salary, d.family_income,    d.car,     d.house,    d.baby,      textOf(d.baby_birthday)};
    for (int row = 0; row < RowCount; ++row)
        setRowValue(row, texts.at(row));
    tableView_->reloadData();
}

// ---- saving --------------------------------------------------------------------------------

void persondetailViewController::saveClick() {
    // A second tap while a save is under way is dropped.
    if (saveTap_.busy())
        return;
    // Open overlays are closed first, so none stays above the alert or the save.
    closeChoiceSheet();
    closeCityPicker();
    // A message means the answers fail the save checks; it is shown and nothing is written or
    // sent.
    if (const auto message = ProfileSave::check()) {
        (new ui::AlertView(QStringLiteral("提示"), *message, nullptr, QStringLiteral("确定")))
            ->show();
        return;
    }
    // The keys in the order the save writes them (not the rows' order).
    static constexpr Row kSaveOrder[] = {SexRow,  BirthdayRow, MarriageRow,     EducationRow,
                                         JobRow,  SalaryRow,   FamilyIncomeRow, HouseRow,
                                         CityRow, CarRow,      BabyRow,         BabyBirthdayRow};
    for (const Row row : kSaveOrder) {
        // A present answer is written under its row's key and an absent one removes the key, so
        // user defaults mirror the form exactly.
        if (const std::optional<QString> text = answer(row))
            store().setObject(*text, rows().at(size_t(row)).key);
        else
            store().removeObjectForKey(rows().at(size_t(row)).key);
    }
    store().synchronize();
    // saveTap_ is handed to the send, which keeps "保存" and back waiting until the outcome arrives.
    ProfileSave::send({this, saveTap_}, [this](const ProfileSave::Saved& saved) {
        if (!saved.accepted) {
            // A lost login tags the alert so that its button leads to the start page.
            showAlert(QStringLiteral("警告"), saved.text, {QStringLiteral("确认")},
                      saved.loginLost ? LoginFailureAlertTag : 0);
            return;
        }
        // The save goes on after the alert: back, or "createSurveySource".
        saveTap_.hold();
        auto* alert =
            new ui::AlertView(QStringLiteral("恭喜"), saved.text, this, QStringLiteral("确认"));
        alert->setTag(SaveSuccessAlertTag);
        alert->show();
    });
}

void persondetailViewController::afterSaveSuccess() {
    // Only the questionnaire tab's "1" goes on to the questionnaire; any other value pops the
    // form.
    if (fromViewcontroller_ != QLatin1String("1")) {
        if (ui::NavigationController* nav = navigationController())
            nav->popViewControllerAnimated(true);
        return;
    }
    // With no uid the form simply leaves; with one, the questionnaire page is pushed, titled with
    // titleStr_ or left untitled.
    ProfileSave::prepareQuestionnaire({this, saveTap_}, [this](std::optional<QString> myUid) {
        ui::NavigationController* nav = navigationController();
        if (!myUid) {
            saveTap_.hold(); // the form leaves
            if (nav)
                nav->popViewControllerAnimated(true);
            return;
        }
        auto page = ScreenRoutes::surveyPage(*myUid);
        page->setTitle(titleStr_.value_or(QString()));
        if (nav)
            nav->pushViewController(page, true);
    });
}

// ---- alerts --------------------------------------------------------------------------------

void persondetailViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                               int buttonIndex) {
    // Only the first button acts; the form's alerts have just one.
    if (buttonIndex != 0)
        return;
    // The alert's tag picks what follows: the success alert continues the save, either
    // login-failure alert goes to the start page.
    if (alertView->tag() == SaveSuccessAlertTag)
        afterSaveSuccess();
    else if (alertView->tag() == LoginFailureAlertTag ||
             alertView->tag() == BasicLoginFailureAlertTag)
        showStartPage();
}

void persondetailViewController::showStartPage() {
    // Puts the start page in as the root screen.
    showStartPageAsRoot();
}
