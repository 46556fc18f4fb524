// The personal-information form against the sandbox: loading, picking, the save checks, saving
// and the hand-off to the questionnaire page.
#include "common/records/RegisterManager.h"
#include "common/screens/ScreenRoutes.h"
#include "home/SurveyPageController.h"
#include "net/Config.h"
#include "net/MyMD5.h"
#include "net/UserDefaultsKeys.h"
#include "personal/persondetailViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/LocalZone.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/ShowsWhole.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <functional>

namespace {

// The form's title, expected as the second navigation title.
const QString kTitle = QStringLiteral("个人资料");
// Passed as titleStr when opening from the questionnaire tab, and expected as the survey page's
// title.
const QString kQuestionnaire = QStringLiteral("家电使用习惯调查");

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

// A member who has answered everything: a woman born 1990-05-17 in 河北 石家庄 (codes 3 and 4).
QJsonObject completeProfile() {
    // Codes as the server sends them, all as strings; car is "-1" and car_model is "0".
    return QJsonObject{{"member_id", "10001"},
                       {"nickname", "小红"},
                       {"avatar", "a1b2.jpg"},
                       {"grade", "7"},
                       {"gender", "F"},
                       {"birthday", "1990-05-17"},
                       {"province", "3"},
                       {"city", "4"},
                       {"marriage", "2"},
                       {"education", "4"},
                       {"job", "3"},
                       {"salary", "3"},
                       {"family_income", "5"},
                       {"car", "-1"},
                       {"car_model", "0"},
                       {"baby", "1"},
                       {"baby_birthday", "2018-03-02"},
                       {"house", "2"}};
}

// The twelve row texts the form shows for completeProfile, in row order. For example, gender F
// shows as 女, salary 3 as 4000-5999元 and family income 5 as 8000-9999元.
const QStringList kCompleteTexts = {"女",   "1990-05-17", "河北 石家庄", "已婚",
                                    "本科", "公司职员",   "4000-5999元", "8000-9999元",
                                    "没有", "有",         "有",          "2018-03-02"};

// The server's envelope. data defaults to an empty object.
QJsonObject formReply(int code, const QString& txt, const QJsonValue& data = QJsonObject()) {
    return {{"code", code}, {"txt", txt}, {"data", data}};
}

// Fixture: empties the shared RegisterManager, which the form reads and writes. It sets tok-1,
// fixes the clock so the age checks measure from a known moment, and registers the start page that
// a lost log-in leads to.
class PersonDetailForm : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        RegisterManager::shareManager() = RegisterManager();
        Config::setToken(QStringLiteral("tok-1"));
        ns::Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone(8 * 3600)));
        ScreenRoutes::setFirstPageViewControllerMaker([] {
            auto start = std::make_shared<ui::ViewController>();
            start->setTitle(QStringLiteral("起始页"));
            return start;
        });
    }
    void TearDown() override {
        // The fixture's own reference to the form is dropped before the root is cleared, so the
        // form is destroyed with its stack.
        form.reset();
        driver.setRoot(nullptr);
        SandboxFixture::TearDown();
    }

    // A code-1 getBasic reply carrying data as the member's record.
    void scriptBasic(const QJsonObject& data) { scriptJson("getBasic", formReply(1, {}, data)); }

    // Pushes a new form over the "me" page, as its openers do.
    void open(const QString& from = {}, const std::optional<QString>& titleStr = std::nullopt) {
        auto me = std::make_shared<ui::ViewController>();
        me->setTitle(QStringLiteral("我的"));
        auto nav = driver.showInNavigation(me);
        form = std::make_shared<persondetailViewController>();
        form->setTitle(kTitle);
        form->setTitleStr(titleStr);
        form->setFromViewcontroller(from);
        nav->pushViewController(form, false);
        driver.settle();
    }

    // Opens the form on a complete profile and waits until it shows it.
    void openComplete(const QString& from = {}, const std::optional<QString>& titleStr = {}) {
        scriptBasic(completeProfile());
        open(from, titleStr);
        ASSERT_TRUE(driver.waitUntil([&] { return form->rightDataArray() == kCompleteTexts; }));
    }

    bool tapRow(int row) {
        return driver.tapRow(form->tableView(), ui::IndexPath::indexPathForRowInSection(row, 0));
    }
    // Only texts inside the given wheel count, because the same words (学生, 北京) can also be in a
    // row label. Returns false when the wheel holds no such text.
    bool tapWheelRow(ui::View* wheel, const QString& text) {
        for (ui::View* v : driver.findAllText(text))
            if (v->isDescendantOfView(wheel))
                return driver.tap(v);
        return false;
    }
    // Taps the view named saveButton. Returns false when there is none.
    bool save() { return driver.tap(driver.findByObjectName(QStringLiteral("saveButton"))); }

    support::ScreenDriver driver;
    std::shared_ptr<persondetailViewController> form;
};

} // namespace

TEST_F(PersonDetailForm, GetBasicFillsTheRowsAndStoresTheMemberState) {
    // Held until the empty form has been looked at.
    sandbox::Reply held = sandbox::Reply::json(formReply(1, {}, completeProfile()));
    held.gate = std::make_shared<sandbox::ReplyGate>();
    sandbox().script(QStringLiteral("getBasic"), held);
    open();

    // Twelve empty rows before any answer arrives.
    EXPECT_EQ(form->rightDataArray(), QStringList(12, QString()));
    const auto request = waitForRequest("getBasic");
    ASSERT_TRUE(request);
    // Opening the gate releases the held reply to the form.
    held.gate->open();
    EXPECT_EQ(request->parameter("token"), QStringLiteral("tok-1"));
    EXPECT_EQ(request->parameter("duid"), MyMD5::duid());
    EXPECT_EQ(request->url.path(), QStringLiteral("/do.php"));
    // Token and duid go in the body of a POST to /do.php; the URL has no query.
    EXPECT_FALSE(request->url.hasQuery());
    ASSERT_TRUE(driver.waitUntil([&] { return form->rightDataArray() == kCompleteTexts; }));

    EXPECT_EQ(driver.navigationTitles(), QStringList({"我的", kTitle}));
    auto* sexValue = qobject_cast<ui::Label*>(driver.findByObjectName("sexValue"));
    ASSERT_NE(sexValue, nullptr);
    EXPECT_EQ(sexValue->text(), QStringLiteral("女"));
    // showsWhole checks the label is not cut off on screen.
    EXPECT_TRUE(support::showsWhole(driver, sexValue));
    EXPECT_TRUE(support::showsWhole(driver, driver.findLabel(QStringLiteral("河北 石家庄"))));
    EXPECT_TRUE(driver.hasText(QStringLiteral("完善资料获取更多赚钱机会")));
    // The form keeps the place as name-code: 石家庄-4 and 河北-3.
    EXPECT_EQ(form->currentCity(), QStringLiteral("石家庄-4"));
    EXPECT_EQ(form->currentProvince(), QStringLiteral("河北-3"));
    const std::vector<std::pair<QString, QString>> stored = {{keys::sex, "女"},
                                                             {keys::birthday, "1990-05-17"},
                                                             {keys::city, "河北 石家庄"},
                                                             {keys::marriage, "已婚"},
                                                             {keys::car, "没有"},
                                                             {keys::baby_birthday, "2018-03-02"},
                                                             {keys::cityCode, "4"},
                                                             {keys::provinceCode, "3"},
                                                             {keys::hostAvatar, "a1b2.jpg"},
                                                             {keys::nickName, "小红"},
                                                             {keys::grade, "7"}};
    for (const auto& [key, value] : stored)
        EXPECT_EQ(store().stringForKey(key), value) << key.toStdString();
    // The shared record holds the family income as its text, not its code.
    EXPECT_EQ(RegisterManager::shareManager().family_income, QStringLiteral("8000-9999元"));
}

// Each case spoils one answer of a complete profile. Save then shows that check's message in a
// "提示" alert with one button, and no updateBasic is sent.
TEST_F(PersonDetailForm, EachSaveCheckShowsItsAlertAndSendsNothing) {
    struct Case {
        QString message;
        std::function<void(QJsonObject&)> change;
        bool forgetPlaceCodes = false;
    };
    // When everything is missing, the sex check speaks first. A family income code of 99 counts as
    // no answer. forgetPlaceCodes keeps the place text but drops its code. A 2013 birthday is
    // under 14 on the fixed clock. Family income 2 against salary 4 fails the income comparison.
    const std::vector<Case> cases = {
        {"请选择性别",
         [](QJsonObject& p) {
             p = QJsonObject{{"grade", "7"}};
         }},
        {"请选择性别", [](QJsonObject& p) { p["gender"] = ""; }},
        {"请选择生日", [](QJsonObject& p) { p.remove("birthday"); }},
        {"请选择婚姻状况", [](QJsonObject& p) { p["marriage"] = 0; }},
        {"请选择学历", [](QJsonObject& p) { p["education"] = 0; }},
        {"请选择职业", [](QJsonObject& p) { p["job"] = 0; }},
        {"请选择月薪", [](QJsonObject& p) { p["salary"] = 0; }},
        {"请选择家庭月收入", [](QJsonObject& p) { p["family_income"] = 99; }},
        {"请选择房产", [](QJsonObject& p) { p["house"] = 0; }},
        {"请选择所在地", [](QJsonObject& p) { p["province"] = 0; }},
        {"请选择所在地", [](QJsonObject&) {}, true},
        {"请选择私家车", [](QJsonObject& p) { p["car"] = 0; }},
        {"请选择是否有孩子", [](QJsonObject& p) { p["baby"] = 0; }},
        {"请选择最小孩子生日", [](QJsonObject& p) { p.remove("baby_birthday"); }},
        {"年龄不能低于14岁", [](QJsonObject& p) { p["birthday"] = "2013-01-01"; }},
        {"家庭收入必须大于月收入",
         [](QJsonObject& p) {
             p["salary"] = 4;
             p["family_income"] = 2;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The shared record, place codes and grade are cleared so no earlier case's answers
        // satisfy a check. It also means the grade only reappears when this case's reply is shown.
        RegisterManager::shareManager() = RegisterManager();
        store().removeObjectForKey(keys::cityCode);
        store().removeObjectForKey(keys::provinceCode);
        store().removeObjectForKey(keys::grade);
        QJsonObject profile = completeProfile();
        c.change(profile);
        scriptBasic(profile);
        // Only requests made after this point are counted.
        sandbox().clearRequests();
        open();
        // Every shown "getBasic" reply writes the grade.
        ASSERT_TRUE(driver.waitUntil([] { return store().stringForKey(keys::grade).has_value(); }));
        // Load has written cityCode, so removing it afterwards leaves the place text without its
        // code.
        if (c.forgetPlaceCodes)
            store().removeObjectForKey(keys::cityCode);

        ASSERT_TRUE(save());

        const auto alert = driver.topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, QStringLiteral("提示"));
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确定")});
        EXPECT_TRUE(driver.answerAlert(QStringLiteral("确定")));
        EXPECT_EQ(sandbox().requestCount("updateBasic"), 0);
    }
}

// A successful save sends every answer as its code, confirms with a tagged "恭喜" alert while the
// form is still open, and pops the form once the alert is answered.
TEST_F(PersonDetailForm, UpdateBasicCarriesTheAnswersAsCodesAndTheMePageFormPopsAfterwards) {
    openComplete();
    scriptJson("updateBasic", formReply(1, QStringLiteral("保存成功")));

    ASSERT_TRUE(save());

    const auto request = waitForRequest("updateBasic");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url.path(), QStringLiteral("/do.php"));
    const std::vector<std::pair<const char*, QString>> expected = {{"action", "updateBasic"},
                                                                   {"token", "tok-1"},
                                                                   {"duid", MyMD5::duid()},
                                                                   {"gender", "F"},
                                                                   {"birthday", "1990-05-17"},
                                                                   {"marriage", "2"},
                                                                   {"education", "4"},
                                                                   {"job", "3"},
                                                                   {"salary", "3"},
                                                                   {"family_income", "5"},
                                                                   {"house", "2"},
                                                                   {"car", "-1"},
                                                                   {"car_model", "0"},
                                                                   {"baby", "1"},
                                                                   {"baby_birthday", "2018-03-02"},
                                                                   {"province", "3"},
                                                                   {"city", "4"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(request->parameter(name), value) << name;
    // Equal counts rule out any parameter beyond the seventeen listed.
    EXPECT_EQ(request->parameters.size(), qsizetype(expected.size()));

    ASSERT_TRUE(driver.waitForAlert());
    const auto alert = driver.topAlert();
    EXPECT_EQ(alert->title, QStringLiteral("恭喜"));
    EXPECT_EQ(alert->message, QStringLiteral("保存成功"));
    EXPECT_EQ(alert->tag, persondetailViewController::SaveSuccessAlertTag);
    EXPECT_EQ(driver.navigationTitles(), QStringList({"我的", kTitle}));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    EXPECT_TRUE(driver.waitUntil([&] { return driver.navigationTitles() == QStringList{"我的"}; }));
    // Opened without a from value, the save creates no survey source.
    EXPECT_EQ(sandbox().requestCount("createSurveySource"), 0);
}

TEST_F(PersonDetailForm, PickedAnswersAreShownStoredAndSent) {
    openComplete();

    // Car: the third entry of the car list is sent as its 0-based position.
    ASSERT_TRUE(tapRow(persondetailViewController::CarRow));
    ASSERT_NE(form->choiceSheet(), nullptr);
    ui::View* wheel = form->choiceSheet()->pickerView();
    // Car -1 opens the car wheel on row 0.
    EXPECT_EQ(form->choiceSheet()->pickerView()->selectedRowInComponent(0), 0);
    ASSERT_TRUE(tapWheelRow(wheel, QStringLiteral("有（10万-20万元）")));
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("确定  "))));

    // A student has no salary: choosing 学生 clears it and the salary row opens nothing.
    ASSERT_TRUE(tapRow(persondetailViewController::JobRow));
    // Job 3 opens the job wheel on row 2. Picking 学生 is later sent as job 1.
    EXPECT_EQ(form->choiceSheet()->pickerView()->selectedRowInComponent(0), 2);
    ASSERT_TRUE(tapWheelRow(form->choiceSheet()->pickerView(), QStringLiteral("学生")));
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("确定  "))));
    ASSERT_TRUE(tapRow(persondetailViewController::SalaryRow));
    EXPECT_TRUE(driver.hasText(QStringLiteral("学生不需要选择月薪")));
    // The salary row opens no wheel sheet while the job is 学生.
    EXPECT_EQ(driver.findByObjectName(QStringLiteral("wheelChoiceSheet")), nullptr);
    ASSERT_TRUE(
        driver.waitUntil([&] { return !driver.hasText(QStringLiteral("学生不需要选择月薪")); }));

    // No children: the child's birthday is cleared and its row opens nothing.
    ASSERT_TRUE(tapRow(persondetailViewController::BabyRow));
    ASSERT_TRUE(tapWheelRow(form->choiceSheet()->pickerView(), QStringLiteral("无")));
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("确定  "))));
    ASSERT_TRUE(tapRow(persondetailViewController::BabyBirthdayRow));
    EXPECT_EQ(driver.findByObjectName(QStringLiteral("wheelChoiceSheet")), nullptr);

    // A place that is its own city is named once.
    ASSERT_TRUE(tapRow(persondetailViewController::CityRow));
    ASSERT_NE(form->cityPicker(), nullptr);
    // The city picker opens on the saved place, 石家庄-4.
    EXPECT_EQ(form->cityPicker()->selectedCityDesc(), PlaceDesc(QStringLiteral("石家庄-4")));
    ASSERT_TRUE(tapWheelRow(form->cityPicker()->pickView(), QStringLiteral("北京")));
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("确定"))));

    const QStringList shown = form->rightDataArray();
    EXPECT_EQ(shown.at(persondetailViewController::CarRow), QStringLiteral("有（10万-20万元）"));
    EXPECT_EQ(shown.at(persondetailViewController::JobRow), QStringLiteral("学生"));
    EXPECT_EQ(shown.at(persondetailViewController::SalaryRow), QString());
    EXPECT_EQ(shown.at(persondetailViewController::BabyRow), QStringLiteral("无"));
    EXPECT_EQ(shown.at(persondetailViewController::BabyBirthdayRow), QString());
    EXPECT_EQ(shown.at(persondetailViewController::CityRow), QStringLiteral("北京"));
    // Picking 北京 stores city code 1 and province name 北京, and the form keeps 北京-1.
    EXPECT_EQ(store().stringForKey(keys::cityCode), QStringLiteral("1"));
    EXPECT_EQ(store().stringForKey(keys::provinceName), QStringLiteral("北京"));
    EXPECT_EQ(form->currentCity(), QStringLiteral("北京-1"));

    scriptJson("updateBasic", formReply(1, QStringLiteral("保存成功")));
    ASSERT_TRUE(save());
    const auto request = waitForRequest("updateBasic");
    ASSERT_TRUE(request);
    // The cleared salary and child's birthday go as "0" and "". Family income keeps 5, and 无 goes
    // as baby 2.
    const std::vector<std::pair<const char*, QString>> expected = {
        {"car", "2"},  {"job", "1"},          {"salary", "0"},   {"family_income", "5"},
        {"baby", "2"}, {"baby_birthday", ""}, {"province", "1"}, {"city", "1"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(request->parameter(name), value) << name;
    // What was saved is stored, and an answer cleared is no longer kept.
    EXPECT_EQ(store().stringForKey(keys::job), QStringLiteral("学生"));
    // The salary cleared by picking 学生 is removed from the store rather than kept.
    EXPECT_EQ(store().stringForKey(keys::salary), std::nullopt);
    EXPECT_EQ(store().stringForKey(keys::city), QStringLiteral("北京"));
}

TEST_F(PersonDetailForm, BirthDateMustGiveAnAgeStrictlyBetween14And70Years) {
    // CST-8 puts the device 8 hours ahead of UTC.
    support::LocalZone zone("CST-8");
    openComplete();
    const QDateTime now = ns::Clock::now();
    const qint64 day = 86400;
    // The sheet measures from the clock moved by the device's offset from UTC (8 hours here).
    const auto agedDays = [&](qint64 days) { return now.addSecs(8 * 3600 - days * day); };
    struct Case {
        qint64 days;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {14 * 365, false}, {14 * 365 + 1, true}, {70 * 365, false}, {70 * 365 - 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        const QString before = form->rightDataArray().at(persondetailViewController::BirthdayRow);
        ASSERT_TRUE(tapRow(persondetailViewController::BirthdayRow));
        ASSERT_NE(form->choiceSheet(), nullptr);
        ui::DatePicker* picker = form->choiceSheet()->datePicker();
        ASSERT_NE(picker, nullptr);
        // The date wheel opens on the birthday the row currently shows.
        EXPECT_EQ(picker->date().date(), QDate::fromString(before, "yyyy-MM-dd"));
        picker->setDate(agedDays(c.days));

        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("确定  "))));

        const QString after = form->rightDataArray().at(persondetailViewController::BirthdayRow);
        if (c.accepted) {
            EXPECT_EQ(after, agedDays(c.days).toLocalTime().toString("yyyy-MM-dd"));
            // An accepted date goes into the row and into the shared record.
            EXPECT_EQ(RegisterManager::shareManager().birthday, after);
        } else {
            // A refused date leaves the row as it was and shows a notice that goes away by itself.
            EXPECT_EQ(after, before);
            const QString notice = QStringLiteral("年龄必须介于14~70之间");
            EXPECT_TRUE(driver.hasText(notice));
            ASSERT_TRUE(driver.waitUntil([&] { return !driver.hasText(notice); }));
        }
    }
}

// From the questionnaire tab, answering the save alert sends createSurveySource with project,
// token, duid and action. Its outcome decides the next screen.
TEST_F(PersonDetailForm, SaveFromTheQuestionnaireTabCreatesTheSourceAndOpensThePage) {
    struct Case {
        QString label;
        sandbox::Reply source;
        QStringList titles;
        bool uidKept;
        bool warning;
    };
    // Created: the survey page opens and my_uid is removed. Refused: a warning, then back to 我的.
    // Transport failure: a warning, and the form stays. Log-in lost: back to 我的 without a word. In
    // every case the token stays.
    const std::vector<Case> cases = {
        {"created",
         sandbox::Reply::json(formReply(1, {})),
         {"我的", kTitle, kQuestionnaire},
         false,
         false},
        {"refused", // the server's words are shown, and the form leaves
         sandbox::Reply::json(formReply(0, QStringLiteral("问卷已结束"))),
         {"我的"},
         true,
         true},
        {"transport failure",
         sandbox::Reply::text(500, QStringLiteral("down")),
         {"我的", kTitle},
         true,
         true},
        {"log-in lost", // the form leaves without a word; the log-in is the next screen's to tell
         sandbox::Reply::json(formReply(-1, QStringLiteral("登录已失效"))),
         {"我的"},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // Set again on every round, because the created case removes my_uid.
        store().setObject(QStringLiteral("s-9a7"), keys::my_uid);
        store().setObject(QStringLiteral("88"), keys::project);
        sandbox().clearRequests();
        sandbox().script("createSurveySource", c.source);
        scriptJson("updateBasic", formReply(1, QStringLiteral("保存成功")));
        ASSERT_NO_FATAL_FAILURE(openComplete(QStringLiteral("1"), kQuestionnaire));
        ASSERT_TRUE(save());
        ASSERT_TRUE(driver.waitForAlert());
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

        const auto request = waitForRequest("createSurveySource");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->parameter("project"), QStringLiteral("88"));
        EXPECT_EQ(request->parameter("token"), QStringLiteral("tok-1"));
        EXPECT_EQ(request->parameter("duid"), MyMD5::duid());
        // Four parameters: project, token, duid and action.
        EXPECT_EQ(request->parameters.size(), 4);
        if (c.warning) {
            ASSERT_TRUE(driver.waitForAlert());
            EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
            EXPECT_FALSE(driver.topAlert()->message.isEmpty());
            driver.answerAlert(QStringLiteral("确认"));
        }
        EXPECT_TRUE(driver.waitUntil([&] { return driver.navigationTitles() == c.titles; }))
            << driver.navigationTitles().join(',').toStdString();
        driver.settle();
        EXPECT_FALSE(driver.topAlert()) << driver.topAlert()->message.toStdString();
        EXPECT_EQ(Config::token(), QStringLiteral("tok-1"));
        EXPECT_EQ(store().stringForKey(keys::my_uid).has_value(), c.uidKept);
        // Only the created case ends with three titles, and then the top controller must be the
        // survey page.
        if (c.titles.size() == 3) {
            EXPECT_NE(std::dynamic_pointer_cast<SurveyPageController>(driver.topController()),
                      nullptr);
        }
    }
}

// Warning tags: 0 for refusals and transport failures, 199 for a lost log-in on getBasic, 99 for a
// lost log-in on updateBasic. Tag 0 leaves the form where it was; the others end on the start page
// alone.
TEST_F(PersonDetailForm, FailuresShowWarningsAndALoginFailureLeadsToTheStartPage) {
    struct Case {
        QString label;
        QString action;
        sandbox::Reply reply;
        int tag;
        QString message; // empty: the transport's own description
    };
    const std::vector<Case> cases = {
        {"getBasic refused", "getBasic", sandbox::Reply::json(formReply(0, "系统繁忙")), 0,
         "系统繁忙"},
        {"getBasic log-in", "getBasic", sandbox::Reply::json(formReply(-1, "登录已失效")), 199,
         "登录已失效"},
        {"getBasic transport", "getBasic", sandbox::Reply::text(500, "down"), 0, {}},
        {"updateBasic refused", "updateBasic", sandbox::Reply::json(formReply(0, "保存失败")), 0,
         "保存失败"},
        {"updateBasic log-in", "updateBasic", sandbox::Reply::json(formReply(-1, "登录已失效")), 99,
         "登录已失效"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        // Clearing the scripts stops an earlier case's reply from answering this case.
        sandbox().clearScripts();
        if (c.action == QLatin1String("getBasic")) {
            sandbox().script("getBasic", c.reply);
            open();
        } else {
            sandbox().script("updateBasic", c.reply);
            ASSERT_NO_FATAL_FAILURE(openComplete());
            ASSERT_TRUE(save());
        }
        ASSERT_TRUE(driver.waitForAlert());
        const auto alert = driver.topAlert();
        EXPECT_EQ(alert->title, QStringLiteral("警告"));
        EXPECT_EQ(alert->tag, c.tag);
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
        if (c.message.isEmpty())
            EXPECT_FALSE(alert->message.isEmpty());
        else
            EXPECT_EQ(alert->message, c.message);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        // For example, "updateBasic log-in" has tag 99 and must end with only 起始页.
        const QStringList expected =
            c.tag == 0 ? QStringList{"我的", kTitle} : QStringList{QStringLiteral("起始页")};
        EXPECT_TRUE(driver.waitUntil([&] { return driver.navigationTitles() == expected; }))
            << driver.navigationTitles().join(',').toStdString();
    }
}

// A code-1 reply whose data is null, an empty array or a string is treated as a failure: a warning
// with tag 0, and every stored value is left as it was.
TEST_F(PersonDetailForm, ASuccessWithoutTheRecordIsRefusedAndChangesNothingStored) {
    const std::vector<std::pair<QString, QString>> before = {
        {keys::nickName, "小红"}, {keys::hostAvatar, "a1b2.jpg"},  {keys::grade, "7"},
        {keys::sex, "女"},        {keys::phoneNum, "13800000001"}, {keys::valid_mobile, "Y"}};
    for (const auto& [key, value] : before)
        store().setObject(value, key);
    const QJsonValue shapes[] = {QJsonValue(), QJsonArray{}, QJsonValue(QStringLiteral("x"))};
    for (const QJsonValue& data : shapes) {
        // The value is wrapped in an array because QJsonDocument holds only arrays or objects.
        // null traces as "[null]".
        SCOPED_TRACE(QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact).toStdString());
        scriptJson("getBasic", formReply(1, QStringLiteral("成功"), data));
        open();
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        EXPECT_EQ(driver.topAlert()->message, QStringLiteral("获取个人资料失败"));
        EXPECT_EQ(driver.topAlert()->tag, 0);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        for (const auto& [key, value] : before)
            EXPECT_EQ(store().stringForKey(key), value) << key.toStdString();
    }

    // A record without the summary's fields leaves the summary as it was.
    scriptBasic({{"gender", "F"}});
    open();
    // A record with only gender fills the sex row. Nickname, avatar and grade keep their stored
    // values.
    ASSERT_TRUE(driver.waitUntil([&] { return form->rightDataArray().first() == "女"; }));
    EXPECT_EQ(store().stringForKey(keys::nickName), QStringLiteral("小红"));
    EXPECT_EQ(store().stringForKey(keys::hostAvatar), QStringLiteral("a1b2.jpg"));
    EXPECT_EQ(store().stringForKey(keys::grade), QStringLiteral("7"));
}

TEST_F(PersonDetailForm, OneSheetAtATimeAndNoneOutlivesTheForm) {
    openComplete();

    ASSERT_TRUE(tapRow(persondetailViewController::SexRow));
    // Tapping marriage while the sex sheet is open replaces that sheet, so only one choice sheet
    // exists.
    EXPECT_EQ(form->choiceSheet()->pickerView()->selectedRowInComponent(0), 1); // 女
    ASSERT_TRUE(tapRow(persondetailViewController::MarriageRow));
    EXPECT_EQ(form->choiceSheet()->pickerView()->selectedRowInComponent(0), 1); // 已婚
    EXPECT_EQ(driver.findAll<WheelChoiceSheet>().size(), 1u);
    // The city row leaves an open choice sheet alone.
    ASSERT_TRUE(tapRow(persondetailViewController::CityRow));
    // The city picker opens next to the open choice sheet and does not close it.
    EXPECT_EQ(driver.findAll<WheelChoiceSheet>().size(), 1u);
    EXPECT_EQ(driver.findAll<JSCityPickerView>().size(), 1u);

    // Popping the form must take every sheet it opened with it.
    form->navigationController()->popViewControllerAnimated(false);

    EXPECT_TRUE(driver.waitUntil([&] {
        return driver.findAll<WheelChoiceSheet>().empty() &&
               driver.findAll<JSCityPickerView>().empty();
    }));
}

TEST_F(PersonDetailForm, SaveBeforeTheProfileArrivesChecksTheEmptyRowsNotEarlierAnswers) {
    // Answers left in the shared record from an earlier member, and their place codes.
    RegisterManager& left = RegisterManager::shareManager();
    left.sex = "女";
    left.birthday = "1990-05-17";
    left.city = "河北 石家庄";
    left.marriage = "已婚";
    left.education = "本科";
    left.job = "公司职员";
    left.salary = "4000-5999元";
    left.family_income = "8000-9999元";
    left.car = "没有";
    left.house = "有";
    left.baby = "无";
    store().setObject(QStringLiteral("4"), keys::cityCode);
    store().setObject(QStringLiteral("3"), keys::provinceCode);
    // The reply is delayed by 1000 ms so save is tapped first.
    auto slow = sandbox::Reply::json(formReply(1, {}, completeProfile()));
    slow.delayMs = 1000;
    sandbox().script("getBasic", slow);
    open();

    ASSERT_TRUE(save());

    const auto alert = driver.topAlert();
    ASSERT_TRUE(alert);
    // The empty sex row fails first, even though the shared record holds 女.
    EXPECT_EQ(alert->message, QStringLiteral("请选择性别"));
    EXPECT_EQ(sandbox().requestCount("updateBasic"), 0);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确定")));
    // The delayed reply still fills the rows afterwards.
    EXPECT_TRUE(driver.waitUntil([&] { return form->rightDataArray() == kCompleteTexts; }));
}

TEST_F(PersonDetailForm, LoadingStoresNoEmptyAnswers) {
    // An empty gender and zero codes for marriage and province remove the stored sex, marriage and
    // city instead of keeping the old values, while education is still stored.
    QJsonObject profile = completeProfile();
    profile["gender"] = "";
    profile["marriage"] = 0;
    profile["province"] = 0;
    store().setObject(QStringLiteral("男"), keys::sex);
    store().setObject(QStringLiteral("未婚"), keys::marriage);
    store().setObject(QStringLiteral("北京"), keys::city);
    scriptBasic(profile);
    open();
    // The grade appearing shows the reply has been handled.
    ASSERT_TRUE(driver.waitUntil([] { return store().stringForKey(keys::grade).has_value(); }));

    EXPECT_FALSE(store().stringForKey(keys::sex));
    EXPECT_FALSE(store().stringForKey(keys::marriage));
    EXPECT_FALSE(store().stringForKey(keys::city));
    EXPECT_EQ(store().stringForKey(keys::education), QStringLiteral("本科"));
}

TEST_F(PersonDetailForm, SaveWritesTheAnswerKeysInItsOwnOrder) {
    openComplete();
    scriptJson("updateBasic", formReply(1, QStringLiteral("保存成功")));
    // The write order checked here differs from the row order: the place comes after house.
    const QStringList order = {keys::sex,           keys::birthday, keys::marriage,
                               keys::education,     keys::job,      keys::salary,
                               keys::family_income, keys::house,    keys::city,
                               keys::car,           keys::baby,     keys::baby_birthday};
    QObject listener;
    QStringList written;
    // One observer per key records each write; equality means every key was written exactly once,
    // in this order.
    for (const QString& key : order)
        store().addObserver(&listener, key,
                            [&written, key](const auto&, const auto&) { written << key; });

    ASSERT_TRUE(save());
    ASSERT_TRUE(waitForRequest("updateBasic"));
    EXPECT_EQ(written, order);
}

TEST_F(PersonDetailForm, DoubleTapOnSaveSendsOneUpdate) {
    openComplete(QStringLiteral("1"), kQuestionnaire);
    auto slow = sandbox::Reply::json(formReply(1, QStringLiteral("保存成功")));
    // The update reply is delayed by 300 ms, so the second tap lands while the first save is in
    // flight.
    slow.delayMs = 300;
    sandbox().script("updateBasic", slow);

    ASSERT_TRUE(save());
    EXPECT_TRUE(form->saveBusy());
    save();
    ASSERT_TRUE(driver.waitForAlert());
    driver.settle();
    // The save goes on after its alert ("createSurveySource" from the questionnaire tab).
    EXPECT_TRUE(form->saveBusy());
    EXPECT_EQ(sandbox().requestCount("updateBasic"), 1);
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}

// While createSurveySource (delayed by 300 ms) is pending, further taps send nothing. Once its
// outcome is in, the survey page opens.
TEST_F(PersonDetailForm, SaveTakesNoTapUntilTheSourceItCreatesHasItsOutcome) {
    store().setObject(QStringLiteral("s-9a7"), keys::my_uid);
    store().setObject(QStringLiteral("88"), keys::project);
    openComplete(QStringLiteral("1"), kQuestionnaire);
    scriptJson("updateBasic", formReply(1, QStringLiteral("保存成功")));
    auto slow = sandbox::Reply::json(formReply(1, {}));
    slow.delayMs = 300;
    sandbox().script("createSurveySource", slow);

    ASSERT_TRUE(save());
    ASSERT_TRUE(driver.waitForAlert());
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    ASSERT_TRUE(waitForRequest("createSurveySource"));
    save();
    save();
    EXPECT_TRUE(driver.waitUntil([&] {
        return driver.navigationTitles() == QStringList{"我的", kTitle, kQuestionnaire};
    }));
    driver.settle();
    EXPECT_EQ(sandbox().requestCount("updateBasic"), 1);
    EXPECT_EQ(sandbox().requestCount("createSurveySource"), 1);
    // Back on the form, it saves again.
    EXPECT_FALSE(form->saveBusy());
}

TEST_F(PersonDetailForm, TheDemoMembersProfileFromTheDemoDataSavesAsItIs) {
    // The sandbox's own getBasic data file provides the record; only its data object is scripted.
    QFile file(QStringLiteral(POLLMINT_SANDBOX_DIR "/data/getBasic.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    scriptBasic(QJsonDocument::fromJson(file.readAll()).object().value("data").toObject());
    scriptJson("updateBasic", formReply(1, QStringLiteral("保存成功")));
    open();
    // Waits until the first row is filled, then saves.
    ASSERT_TRUE(driver.waitUntil([&] { return !form->rightDataArray().value(0).isEmpty(); }));

    ASSERT_TRUE(save());

    ASSERT_TRUE(driver.waitForAlert());
    // The record passes every check: the success message appears and exactly one update is sent.
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("保存成功"));
    EXPECT_EQ(sandbox().requestCount("updateBasic"), 1);
}
