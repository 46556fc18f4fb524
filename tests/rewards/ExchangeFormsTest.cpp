/*
 * Checks the prize exchange forms: goods, Alipay with and without an ID row, Q coins, phone credit
 * and gift. Before each form opens, the fixture stores the member's details so the forms prefill
 * from them. open pushes the chosen form over a root screen with a prize model, confirm taps the
 * button and accepts the confirmation, and exchanged waits for the sandbox to record the request.
 * The tests cover the order of the input checks, the parameters sent and their channel, each kind
 * of server answer, transport failures and time-outs, repeated taps, the binding screens, layout
 * and the stored balance. The table-driven tests call SetUp and TearDown themselves for every
 * case, so each case starts with freshly stored values and a fresh sandbox.
 */
#include "account/LockEmailViewController.h"
#include "account/LockPhoneNumViewController.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/ServerClient.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "rewards/LipingViewController.h"
#include "rewards/PhoneNumViewController.h"
#include "rewards/QBiViewController.h"
#include "rewards/ShiWuViewController.h"
#include "rewards/ZhiFuBaoViewController.h"
#include "sandbox/Rewards.h"
#include "support/KeptScreenshot.h"
#include "support/ListScreen.h"
#include "support/ParameterOrder.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kExchange = QStringLiteral("exchange");
const QString kValidId = QStringLiteral("110101199003070011"); // 1990-03-07, M

enum class Form { Goods, Alipay, AlipayWithId, QCoins, PhoneCredit, Gift };

std::shared_ptr<ExchangeFormViewController> make(Form form) {
    // Both Alipay kinds use one controller class and differ only in whether the ID row is shown.
    switch (form) {
    case Form::Goods:
        return std::make_shared<ShiWuViewController>();
    case Form::Alipay:
    case Form::AlipayWithId: {
        auto alipay = std::make_shared<ZhiFuBaoViewController>();
        alipay->setShowIDCard(form == Form::AlipayWithId);
        return alipay;
    }
    case Form::QCoins:
        return std::make_shared<QBiViewController>();
    case Form::PhoneCredit:
        return std::make_shared<PhoneNumViewController>();
    case Form::Gift:
        return std::make_shared<LipingViewController>();
    }
    // Reached only for a value outside the enum's listed cases.
    return nullptr;
}

class ExchangeForms : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        HUDView::installAsLoadingOverlay();
        Config::setToken(QStringLiteral("tok-form"));
        // The stored exchange information the forms prefill from.
        const std::map<QString, QString> info = {
            {keys::name, "张三"},
            {keys::address, "上海市演示路1号"},
            {keys::alipay, "zs@example.com"},
            {keys::QQ, "10001"},
            {keys::Host_idCard, kValidId},
            {keys::Host_birthday, "1990-03-07"},
            {keys::Host_gender, "M"},
            {keys::phoneNum, "13800138000"},
            {keys::valid_mobile, "Y"},
            {keys::email, "zs@example.com"},
            {keys::valid_email, "N"},
        };
        // Stored through the same helper the tests use, so a case's arrange step can overwrite any
        // of these before the form opens.
        for (const auto& [key, value] : info)
            store(key, value);
    }
    void TearDown() override {
        form.reset();
        host.close(driver);
        SandboxFixture::TearDown();
    }

    static void store(const QString& key, const QString& value) {
        // setObject takes the value first and the key second.
        ns::UserDefaults::standardUserDefaults().setObject(value, key);
    }

    // The form pushed over a root screen, as the prize tab pushes it.
    void open(Form kind, int prizeId = 7) {
        auto root = std::make_shared<ui::ViewController>();
        root->setTitle(QStringLiteral("兑奖"));
        host.show(driver, root);
        form = make(kind);
        // total 10 and exchange_num 4 give the header's "4 exchanged" and "6 left" texts, and
        // prize_id is what the form sends as the prize parameter.
        form->setModel(JiangPingModel::modelWithDic({{"prize_id", prizeId},
                                                     {"title", "蓝牙音箱"},
                                                     {"picture", "goods-1.png"},
                                                     {"point", 100},
                                                     {"total", 10},
                                                     {"exchange_num", 4},
                                                     {"description", "七个工作日内寄出"}}));
        form->setTitle(QStringLiteral("填写兑换信息"));
        form->setHidesBottomBarWhenPushed(true);
        host.nav->pushViewController(form, false);
        driver.settle();
    }
    ui::TextField* field(int row) {
        // at() throws std::out_of_range for a row the form does not have, instead of reading past
        // the end.
        return form->rowViews().at(std::size_t(row))->detailTextfield();
    }
    // Taps the confirm button and answers the confirmation with "确定".
    void confirm() {
        ASSERT_TRUE(driver.tap(form->confirmButton()));
        ASSERT_TRUE(driver.waitForAlert());
        ASSERT_EQ(driver.topAlert()->message, QStringLiteral("确认要兑换这个奖品吗？"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确定")));
    }
    std::optional<sandbox::RecordedRequest> exchanged() { return waitForRequest(kExchange); }

    support::ScreenDriver driver;
    support::TabStackHost host;
    std::shared_ptr<ExchangeFormViewController> form;
};

} // namespace

TEST_F(ExchangeForms, EachFormChecksItsInputInOrderBeforeTheConfirmation) {
    struct Case {
        const char* what;
        Form form;
        std::function<void()> arrange; // stored values to change before the form opens
        std::map<int, QString> typed;  // row -> text typed over the prefill
        // The first check that fails decides the message, so cases within one form are ordered to
        // reach each check in turn.
        QString message; // "确认要兑换这个奖品吗？" when every check passes
    };
    const QString ok = QStringLiteral("确认要兑换这个奖品吗？");
    // Builds an arrange step that stores one value; the closure holds its own copies of key and
    // value.
    const auto storeValue = [](const QString& key, const QString& value) {
        return [key, value] { store(key, value); };
    };
    // Spaces alone count as empty. A phone wrapped in spaces passes, as does an upper- or
    // lower-case final x when the stored gender is F. The gift form reports an empty e-mail with
    // the format message, whereas the Q coins form asks for the e-mail to be filled in.
    const std::vector<Case> cases = {
        {"goods: no name", Form::Goods, {}, {{0, ""}}, "请填写姓名"},
        {"goods: a name of spaces", Form::Goods, {}, {{0, "   "}}, "请填写姓名"},
        {"goods: no address", Form::Goods, {}, {{1, " "}}, "请填写邮寄地址"},
        {"goods: bad phone",
         Form::Goods,
         storeValue(keys::phoneNum, "1380013800"),
         {},
         "手机号码格式错误"},
        {"goods: a 17x phone with spaces",
         Form::Goods,
         storeValue(keys::phoneNum, " 17012345678 "),
         {},
         ok},
        {"goods: all given", Form::Goods, {}, {}, ok},
        {"Alipay: no name", Form::Alipay, {}, {{0, ""}}, "请填写姓名"},
        {"Alipay: no account", Form::Alipay, {}, {{1, ""}}, "请填写支付宝"},
        {"Alipay: an account of spaces", Form::Alipay, {}, {{1, "   "}}, "请填写支付宝"},
        {"Alipay: no ID check without the row", Form::Alipay, {}, {{2, "123"}}, ok},
        {"Alipay ID: bad number",
         Form::AlipayWithId,
         {},
         {{2, "110101199003070012"}},
         "请输入正确的身份证号码"},
        {"Alipay ID: another birthday",
         Form::AlipayWithId,
         {},
         {{2, "110101198505120037"}},
         "输入的身份证生日与资料不一致"},
        {"Alipay ID: no stored birthday",
         Form::AlipayWithId,
         [] { ns::UserDefaults::standardUserDefaults().removeObjectForKey(keys::Host_birthday); },
         {},
         "输入的身份证生日与资料不一致"},
        {"Alipay ID: another gender",
         Form::AlipayWithId,
         {},
         {{2, "11010119900307002X"}},
         "输入的身份证性别与资料不一致"},
        {"Alipay ID: lower-case x",
         Form::AlipayWithId,
         storeValue(keys::Host_gender, "F"),
         {{2, "11010119900307002x"}},
         ok},
        {"Alipay ID: matches", Form::AlipayWithId, {}, {}, ok},
        {"Q coins: no QQ", Form::QCoins, {}, {{0, ""}}, "请填写QQ号"},
        {"Q coins: a QQ of spaces", Form::QCoins, {}, {{0, "  "}}, "请填写QQ号"},
        {"Q coins: no e-mail", Form::QCoins, storeValue(keys::email, ""), {}, "请填写邮箱"},
        {"Q coins: bad e-mail",
         Form::QCoins,
         storeValue(keys::email, "zs@example.comcom"),
         {},
         "邮箱格式错误，请输入正确的邮箱"},
        {"Q coins: all given", Form::QCoins, storeValue(keys::email, " zs@example.com "), {}, ok},
        {"phone credit: no phone",
         Form::PhoneCredit,
         storeValue(keys::phoneNum, ""),
         {},
         "手机号码格式错误"},
        {"phone credit: a 14x phone",
         Form::PhoneCredit,
         storeValue(keys::phoneNum, "14712345678"),
         {},
         ok},
        {"gift: no e-mail",
         Form::Gift,
         storeValue(keys::email, ""),
         {},
         "邮箱格式错误，请输入正确的邮箱"},
        {"gift: spaces inside",
         Form::Gift,
         storeValue(keys::email, "z s@example.com"),
         {},
         "邮箱格式错误，请输入正确的邮箱"},
        {"gift: given", Form::Gift, {}, {}, ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh start for each case, so stored values changed by one case's arrange step do not
        // leak into the next.
        SetUp();
        if (c.arrange)
            c.arrange();
        open(c.form);
        for (const auto& [row, text] : c.typed)
            field(row)->setText(text);
        ASSERT_TRUE(driver.tap(form->confirmButton()));
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("提示"));
        EXPECT_EQ(driver.topAlert()->message, c.message);
        // A failed check is dismissed with its confirm button. When every check passed, the
        // exchange question is cancelled so no request goes out.
        ASSERT_TRUE(
            driver.answerAlert(c.message == ok ? QStringLiteral("取消") : QStringLiteral("确认")));
        EXPECT_EQ(sandbox().requestCount(kExchange), 0);
        TearDown();
    }
    // The trailing SetUp leaves a live fixture for the test framework's own TearDown to close.
    SetUp();
}

TEST_F(ExchangeForms, EachFormSendsItsValuesOnItsChannelAndASuccessPopsTheForm) {
    struct Case {
        Form form;
        QStringList values; // name, alipay, qq, address[, id_card]
        bool versioned;     // "do.php?v=" (the request tool's routed channels)
    };
    // Values run name, alipay, qq, address and, for five entries, id_card. The plain Alipay form
    // sends the ID as well, even though its ID row is hidden.
    const std::vector<Case> cases = {
        {Form::Goods, {" 张 三 ", "", "", "上海市演示路1号"}, false},
        {Form::Alipay, {" 张 三 ", "zs@example.com", "", "", kValidId}, true},
        {Form::AlipayWithId, {" 张 三 ", "zs@example.com", "", "", kValidId}, true},
        {Form::QCoins, {"", "", "10001", ""}, false},
        {Form::PhoneCredit, {"", "", "", ""}, false},
        {Form::Gift, {"", "", "", ""}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.form));
        SetUp();
        scriptJson(kExchange, {{"code", 1}, {"txt", "兑换成功，请等待审核"}});
        open(c.form, 42);
        if (c.form == Form::Goods || c.form == Form::Alipay || c.form == Form::AlipayWithId)
            field(0)->setText(QStringLiteral(" 张 三 ")); // sent as typed, spaces and all
        confirm();
        const auto request = exchanged();
        ASSERT_TRUE(request);
        // Both the order and the values are checked. Values start at index 4, after action, duid,
        // token and prize.
        QStringList names = {"action", "duid", "token", "prize", "name", "alipay", "qq", "address"};
        if (c.values.size() == 5)
            names << "id_card";
        EXPECT_EQ(support::parameterOrder(*request), names);
        EXPECT_EQ(request->parameter("token"), QStringLiteral("tok-form"));
        EXPECT_EQ(request->parameter("prize"), QStringLiteral("42"));
        for (int i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(request->parameter(names[4 + i]), c.values[i]) << names[4 + i].toStdString();
        // The two Alipay kinds and the gift form send a query starting "v="; the other forms do
        // not.
        EXPECT_EQ(request->url.query().startsWith(QStringLiteral("v=")), c.versioned);

        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
        EXPECT_EQ(driver.topAlert()->message, QStringLiteral("兑换成功，请等待审核"));
        EXPECT_EQ(driver.topAlert()->tag, ExchangeFormViewController::SuccessTag);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        // Answering the success alert pops the form, leaving only the root screen's title.
        EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("兑奖")});
        TearDown();
    }
    SetUp();
}

TEST_F(ExchangeForms, OtherCodesWarnAndKeepTheFormAndItsButton) {
    struct Case {
        Form form;
        int code;
    };
    // Codes 2, 0 and 3 each give a warning with the server's text and tag 0. The form stays open
    // with its button enabled and the token kept.
    for (const Case c : {Case{Form::Goods, 2}, Case{Form::Goods, 0}, Case{Form::Alipay, 2},
                         Case{Form::Gift, 2}, Case{Form::QCoins, 3}}) {
        SCOPED_TRACE(int(c.form));
        SCOPED_TRACE(c.code);
        SetUp();
        scriptJson(kExchange, {{"code", c.code}, {"txt", "金币不足，兑换失败"}});
        open(c.form);
        confirm();
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        EXPECT_EQ(driver.topAlert()->message, QStringLiteral("金币不足，兑换失败"));
        EXPECT_EQ(driver.topAlert()->tag, 0);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        EXPECT_EQ(driver.navigationTitles().size(), 2);
        EXPECT_TRUE(form->confirmButton()->isEnabled());
        EXPECT_TRUE(Config::token().has_value());
        TearDown();
    }
    SetUp();
}

TEST_F(ExchangeForms, ALogInThatIsNoLongerValidIsForgottenBeforeTheStartPageOrTheLogInScreen) {
    struct Case {
        Form form;
        int tag;
        bool startPage; // otherwise the log-in screen is presented
    };
    // On code -1, goods, Q coins and phone credit tag the alert StartPageTag and, once it is
    // answered, replace the window's root. Alipay and gift tag it 99 and present the log-in screen
    // instead.
    for (const Case c : {Case{Form::Goods, ExchangeFormViewController::StartPageTag, true},
                         Case{Form::QCoins, ExchangeFormViewController::StartPageTag, true},
                         Case{Form::PhoneCredit, ExchangeFormViewController::StartPageTag, true},
                         Case{Form::Alipay, 99, false}, Case{Form::Gift, 99, false}}) {
        SCOPED_TRACE(int(c.form));
        SetUp();
        // A stored balance that must be cleared together with the token.
        store(keys::survey_point, QStringLiteral("500"));
        scriptJson(kExchange, {{"code", -1}, {"txt", "登录已失效"}});
        open(c.form);
        confirm();
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->message, QStringLiteral("登录已失效"));
        EXPECT_EQ(driver.topAlert()->tag, c.tag);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        EXPECT_FALSE(Config::token().has_value());
        EXPECT_FALSE(ns::UserDefaults::standardUserDefaults().stringForKey(keys::survey_point));
        if (c.startPage)
            EXPECT_NE(driver.window()->rootViewController(), host.tabs);
        else
            EXPECT_TRUE(host.tabs->presentedViewController() || form->presentedViewController());
        TearDown();
    }
    SetUp();
}

TEST_F(ExchangeForms, ATransportFailureWarnsAndTheButtonWorksAgain) {
    for (const Form kind : {Form::PhoneCredit, Form::Alipay, Form::Gift}) {
        SCOPED_TRACE(int(kind));
        SetUp();
        open(kind);
        // The sandbox is stopped after the form opens, so the request fails in transport rather
        // than with a server code.
        sandbox().stop(); // the server is gone
        confirm();
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        EXPECT_TRUE(form->confirmButton()->isEnabled());
        // After the failure the form must no longer count a request as in flight, or the next tap
        // would be refused.
        EXPECT_FALSE(form->isRequestInFlight());
        EXPECT_EQ(driver.navigationTitles().size(), 2);
        TearDown();
    }
    SetUp();
}

TEST_F(ExchangeForms, ASecondTapDuringTheRequestSendsNothing) {
    scriptJson(kExchange, {{"code", 0}, {"txt", "稍后再试"}}, 200, "text/html; charset=utf-8", 300);
    open(Form::QCoins);
    confirm();
    // The first request has reached the sandbox, and the button is disabled while it is open.
    ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount(kExchange) == 1; }));
    EXPECT_FALSE(form->confirmButton()->isEnabled());
    // Neither a tap on the disabled button nor a direct btnClick call may raise an alert or send a
    // second request; only the server's one reply is then shown.
    driver.tap(form->confirmButton());
    form->btnClick();
    EXPECT_FALSE(driver.topAlert().has_value());
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("稍后再试"));
    EXPECT_EQ(sandbox().requestCount(kExchange), 1);
}

TEST_F(ExchangeForms, ANumberOrAddressBoundThroughTheBindingScreenComesBackIntoTheForm) {
    struct Case {
        Form form;
        int row;
        QString message;
        QString title;
    };
    // Each case gives the row whose button opens binding, the alert's message, and the title of
    // the binding screen that is pushed.
    for (const Case& c : {Case{Form::Goods, 2, "更换手机号码", "更换手机号码"},
                          Case{Form::PhoneCredit, 0, "更换手机号码", "更换手机号码"},
                          Case{Form::QCoins, 1, "修改验证邮箱", "验证邮箱"},
                          Case{Form::Gift, 0, "验证邮箱", "验证邮箱"}}) {
        SCOPED_TRACE(c.message.toStdString());
        SetUp();
        open(c.form);
        auto* row = form->rowViews().at(std::size_t(c.row));
        ASSERT_TRUE(driver.tap(row->button()));
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->message, c.message);
        EXPECT_EQ(driver.topAlert()->tag, ExchangeFormViewController::ChangeTag);
        EXPECT_EQ(driver.topAlert()->buttons, (QStringList{"确认", "取消"}));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        auto top = host.nav->topViewController();
        EXPECT_EQ(top->title(), c.title);
        // The binding screen's myBlock is the callback the form handed over; calling it by hand
        // acts as a finished binding.
        std::function<void(const QString&)> block;
        QString bound;
        if (auto phone = std::dynamic_pointer_cast<LockPhoneNumViewController>(top)) {
            EXPECT_TRUE(phone->hasBindPhoneNum());
            EXPECT_EQ(phone->bindedPhoneNum(), QStringLiteral("13800138000"));
            block = phone->myBlock;
            bound = QStringLiteral("13911112222");
        } else if (auto email = std::dynamic_pointer_cast<LockEmailViewController>(top)) {
            EXPECT_TRUE(email->hasBindEmail());
            EXPECT_EQ(email->bindedEmail(), QStringLiteral("zs@example.com"));
            block = email->myBlock;
            bound = QStringLiteral("new@example.com");
        }
        ASSERT_TRUE(block);
        block(bound);
        host.nav->popViewControllerAnimated(false);
        driver.settle();
        // After the binding screen is popped, the row shows the value given to the callback.
        EXPECT_EQ(field(c.row)->text(), bound);
        TearDown();
    }
    SetUp();
}

TEST_F(ExchangeForms, AnEmptyPhoneRowBindsANewNumberAndShowsNoMarker) {
    // With no stored phone the row shows no bound marker, and the pushed screen binds a new number
    // instead of changing one.
    store(keys::phoneNum, QString());
    open(Form::PhoneCredit);
    EXPECT_EQ(form->rowViews()[0]->detailTextfield()->findChild<ui::ImageView*>(
                  QStringLiteral("boundMarker")),
              nullptr);
    ASSERT_TRUE(driver.tap(form->rowViews()[0]->button()));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    auto phone =
        std::dynamic_pointer_cast<LockPhoneNumViewController>(host.nav->topViewController());
    ASSERT_TRUE(phone);
    EXPECT_FALSE(phone->hasBindPhoneNum());
    EXPECT_EQ(phone->title(), QStringLiteral("绑定手机号"));
}

TEST_F(ExchangeForms, TheHeaderAndTheRowsShowThePrizeAndThePrefills) {
    // Installs the sandbox's reward data so the prize picture can be served.
    sandbox::Rewards::installOn(sandbox(), QStringLiteral(POLLMINT_SANDBOX_DIR "/data"));
    open(Form::Goods);
    // Polls for an 80-wide image view whose image has loaded, which is the prize picture in the
    // header.
    ASSERT_TRUE(driver.waitUntil([&] {
        auto pictures = driver.findAll<ui::ImageView>();
        return std::any_of(pictures.begin(), pictures.end(), [](ui::ImageView* v) {
            return v->frame().width() == 80 && !v->image().isNull();
        });
    }));
    EXPECT_TRUE(driver.hasText(QStringLiteral("蓝牙音箱")));
    EXPECT_TRUE(driver.hasText(QStringLiteral("已有4人已兑换")));
    EXPECT_TRUE(driver.hasText(QStringLiteral("剩余6件")));
    EXPECT_TRUE(driver.hasText(QStringLiteral("七个工作日内寄出")));
    EXPECT_EQ(field(0)->text(), QStringLiteral("张三"));
    EXPECT_EQ(field(1)->text(), QStringLiteral("上海市演示路1号"));
    EXPECT_EQ(field(2)->text(), QStringLiteral("13800138000"));
    EXPECT_TRUE(field(0)->isUserInteractionEnabled());
    EXPECT_FALSE(field(2)->isUserInteractionEnabled());
    auto* marker = field(2)->findChild<ui::ImageView*>(QStringLiteral("boundMarker"));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->image(), ui::Image::imageNamed(QStringLiteral("v.png")));
    // The marker's x is 7 * 11 + 20 = 97.
    EXPECT_DOUBLE_EQ(marker->frame().x(), 7 * 11 + 20);
    // The button sits 30 points below the last shown row.
    EXPECT_DOUBLE_EQ(form->confirmButton()->frame().y(), form->rowViews()[2]->frame().maxY() + 30);

    ASSERT_FALSE(
        support::keepScreenshot(driver, QStringLiteral("exchange-goods-form.png")).isNull());
}

TEST_F(ExchangeForms, TheAlipayFormWithoutTheIdRowPutsItsButtonUnderTheAlipayRow) {
    open(Form::Alipay);
    // With the ID row hidden, the button moves up to 30 points below the Alipay row.
    EXPECT_TRUE(form->rowViews()[2]->isHidden());
    EXPECT_DOUBLE_EQ(form->confirmButton()->frame().y(), form->rowViews()[1]->frame().maxY() + 30);
}

TEST_F(ExchangeForms, TheSandboxTakesTheCoinsAndListsTheExchange) {
    auto rewards =
        sandbox::Rewards::installOn(sandbox(), QStringLiteral(POLLMINT_SANDBOX_DIR "/data"));
    const int before = rewards->balance(QStringLiteral("tok-form"));
    open(Form::QCoins, 102); // 10 Q coins for 100
    confirm();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
    EXPECT_EQ(rewards->balance(QStringLiteral("tok-form")), before - 100);

    sandbox::RecordedRequest page;
    page.parameters = {{"offset", "0"}, {"rows", "10"}, {"token", "tok-form"}};
    const auto history = QJsonDocument::fromJson(rewards->history(page).body).object();
    const auto first = history.value("data").toArray().first().toObject();
    EXPECT_EQ(first.value("title").toString(), QStringLiteral("10个Q币"));
    // The history lists the new exchange first, with pass "U".
    EXPECT_EQ(first.value("pass").toString(), QStringLiteral("U"));
    const auto home = QJsonDocument::fromJson(rewards->home(page).body).object();
    EXPECT_EQ(home.value("data").toObject().value("survey_point").toString(),
              QString::number(before - 100));
    // The reply's balance is stored, and the prize tab's next ask gives the same.
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults().stringForKey(keys::survey_point),
              QString::number(before - 100));
    const auto info = QJsonDocument::fromJson(rewards->exchangeInfo(page).body).object();
    EXPECT_EQ(info.value("data").toObject().value("survey_point").toString(),
              QString::number(before - 100));
    EXPECT_EQ(info.value("data").toObject().value("name").toString(), QStringLiteral("演示用户"));

    // Too few coins left for a dear prize: refused, nothing taken.
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    // The dear prize is refused with a warning and the balance is left where the first exchange
    // put it.
    open(Form::AlipayWithId, 118); // 5000 coins
    confirm();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(rewards->balance(QStringLiteral("tok-form")), before - 100);
}

TEST_F(ExchangeForms, ASuccessStoresTheBalanceTheExchangeLeaves) {
    struct Case {
        const char* what;
        QJsonValue data;
        QString balance;
    };
    // The balance is taken from the reply's data as a string or a number. Without it, the stored
    // 1280 minus the price of 100 gives 1180.
    const Case cases[] = {
        {"the server's balance", QJsonObject{{"survey_point", "480"}}, "480"},
        {"a number", QJsonObject{{"survey_point", 480}}, "480"},
        {"none: the price is taken off", QJsonObject(), "1180"},
        {"no data: the price is taken off", QJsonValue::Null, "1180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        store(keys::survey_point, QStringLiteral("1280"));
        scriptJson(kExchange, {{"code", 1}, {"txt", "兑换成功"}, {"data", c.data}});
        open(Form::PhoneCredit); // a prize of 100 coins
        confirm();
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
        EXPECT_EQ(ns::UserDefaults::standardUserDefaults().stringForKey(keys::survey_point),
                  c.balance);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        TearDown();
    }
    SetUp();
}

TEST_F(ExchangeForms, AnExchangeUnderWayKeepsTheMemberOnTheFormUntilItsOutcome) {
    for (const Form kind :
         {Form::Goods, Form::QCoins, Form::PhoneCredit, Form::Alipay, Form::Gift}) {
        SCOPED_TRACE(int(kind));
        SetUp();
        // A slowed reply keeps the request open while the back button is tried.
        scriptJson(kExchange, {{"code", 1}, {"txt", "兑换成功"}}, 200, "text/html; charset=utf-8",
                   400);
        open(kind);
        confirm();
        ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount(kExchange) == 1; }));
        // "返回": the own-client forms show no overlay that would keep a finger off it.
        const bool overlaid = kind == Form::Alipay || kind == Form::Gift;
        if (overlaid)
            form->onClickedLeftBack();
        else
            ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
        driver.settle();
        // While the request is open the form stays; only answering the success alert pops it,
        // leaving one title.
        EXPECT_EQ(driver.navigationTitles().size(), 2);
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        EXPECT_EQ(driver.navigationTitles().size(), 1);
        TearDown();
    }
    SetUp();
}

TEST_F(ExchangeForms, AfterATimeOutTheMemberIsToldToLookAtTheRecordsFirst) {
    // The server takes the exchange and never answers it.
    ServerClient::setDefaultTimeoutMs(support::scaledMs(500));
    sandbox::Reply held = sandbox::Reply::json({{"code", 1}, {"txt", "兑换成功"}});
    // A gate that is never opened keeps the reply from being sent.
    held.gate = std::make_shared<sandbox::ReplyGate>();
    sandbox().script(kExchange, held);
    open(Form::Goods);
    confirm();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_TRUE(driver.topAlert()->message.contains(QStringLiteral("兑换记录")));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    // After the time-out warning the form stays open and its button works again.
    EXPECT_EQ(driver.navigationTitles().size(), 2);
    EXPECT_TRUE(form->confirmButton()->isEnabled());
}

// A refused connection carried nothing: the warning never says that the exchange may have gone
// through. A connection that took the whole request and then dropped may have carried it: the
// member is told to look at the exchange records before trying again.
TEST_F(ExchangeForms, OnlyAnExchangeTheServerMayHaveTakenIsSaidToBePossiblySubmitted) {
    struct Case {
        const char* what;
        bool taken; // the server took the whole request before the connection went
    };
    for (const Case c : {Case{"refused: the server gone before the tap", false},
                         Case{"dropped after the server took the request", true}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        sandbox::Reply held = sandbox::Reply::json({{"code", 1}, {"txt", "兑换成功"}});
        held.gate = std::make_shared<sandbox::ReplyGate>();
        sandbox().script(kExchange, held);
        open(Form::Gift);
        // Stopping before the tap means the connection is refused and nothing is carried.
        if (!c.taken)
            sandbox().stop();
        confirm();
        if (c.taken) {
            // Waiting until the sandbox has recorded the request means the stop drops a connection
            // that already delivered it.
            ASSERT_TRUE(exchanged());
            sandbox().stop(); // drops the connection that holds the exchange
        }
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        EXPECT_EQ(driver.topAlert()->message.contains(QStringLiteral("可能已经提交")), c.taken)
            << driver.topAlert()->message.toStdString();
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        // In both cases the button is enabled again after the warning.
        EXPECT_TRUE(form->confirmButton()->isEnabled());
        TearDown();
    }
    SetUp();
}
