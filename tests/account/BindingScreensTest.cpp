/*
 * Drives the phone and e-mail binding screens through AccountFixture's screen driver and sandbox
 * server. Most tests run once for each Kind, so both screens are held to the same behaviour. Kind
 * carries everything that differs between them: the factory, a sample value, the server actions
 * and parameter names, the defaults keys and the countdown's length and step. The helpers are used
 * in order: open pushes a fresh screen, requestCode types a value and waits for the code request,
 * and finish types a code and taps the finish button. Countdown steps are checked by advancing
 * ns::Clock, not by waiting.
 */
#include "AccountFixture.h"
#include "LoginFixture.h"

#include "account/LockEmailViewController.h"
#include "account/LockPhoneNumViewController.h"
#include "common/widgets/AppColors.h"
#include "net/UserDefaultsKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <functional>

using accounttest::AccountFixture;

namespace {

// What tells the phone and e-mail screens apart, as a member and the server see it.
struct Kind {
    const char* name;
    std::function<std::shared_ptr<CodeBindingViewController>()> make;
    QString value;
    QString codeAction;
    QString bindAction;
    QString parameter;
    QString storedKey;
    QString verifiedKey;
    // Parameter names of the code request in the order they are sent; only the phone request
    // carries method.
    QStringList codeOrder;
    // Countdown steps after a code request and milliseconds per step; one step after the reply,
    // the label reads ticks-1, e.g. 99 for the phone after 1000 ms.
    int ticks;
    qint64 tickMs;
};

const Kind kPhone{"phone",
                  [] { return std::make_shared<LockPhoneNumViewController>(); },
                  QStringLiteral("13912345678"),
                  QStringLiteral("sendCode"),
                  QStringLiteral("bindMobile"),
                  QStringLiteral("mobile"),
                  keys::phoneNum,
                  keys::valid_mobile,
                  {"action", "duid", "mobile", "method", "token"},
                  100,
                  1000};
const Kind kEmail{"email",
                  [] { return std::make_shared<LockEmailViewController>(); },
                  QStringLiteral("new@pollmint.cn"),
                  QStringLiteral("sendEmailCode"),
                  QStringLiteral("bindEmail"),
                  QStringLiteral("email"),
                  keys::email,
                  keys::valid_email,
                  {"action", "duid", "token", "email"},
                  60,
                  500};
// Iterated by the tests that must hold for both screens alike.
const Kind kKinds[] = {kPhone, kEmail};

class BindingScreens : public AccountFixture {
protected:
    std::shared_ptr<CodeBindingViewController> open(const Kind& kind) {
        // Each call starts from a new screen made by kind.make, so typed text or a running
        // countdown from an earlier case cannot carry over.
        return push(kind.make(), QStringLiteral("绑定"));
    }

    // Types the value, asks for a code and waits for its "恭喜" alert; answers the code sent.
    QString requestCode(const Kind& kind, CodeBindingViewController& screen,
                        const QString& value = {}) {
        driver.clear(screen.valueTextField());
        driver.type(screen.valueTextField(), value.isEmpty() ? kind.value : value);
        // Counted before the tap so the wait below needs a new request, not one left from an
        // earlier call.
        const int before = sandbox().requestCount(kind.codeAction);
        EXPECT_TRUE(driver.tap(screen.sendCodeBtn()));
        EXPECT_TRUE(
            driver.waitUntil([&] { return sandbox().requestCount(kind.codeAction) > before; }));
        const auto alert = takeAlert();
        EXPECT_TRUE(alert && alert->title == QStringLiteral("恭喜")) << kind.name;
        // The code is read from the sandbox member's record; the action name picks the mobile or
        // the e-mail code.
        return kind.codeAction == u"sendCode" ? member().codeMobile : member().codeEmail;
    }

    void finish(CodeBindingViewController& screen, const QString& code) {
        // Cleared first so a second finish on the same screen replaces the earlier code instead of
        // appending to it.
        driver.clear(screen.duanXinTextField());
        driver.type(screen.duanXinTextField(), code);
        driver.tap(screen.finishButton());
    }
};

TEST_F(BindingScreens, ChecksInOrderWithTheirAlertsBeforeAnyRequest) {
    struct Case {
        const Kind* kind;
        bool finishTap; // the finish button, else the send-code button
        QString value;
        QString code;
        QString title;
        QString message;
    };
    // Each row hits only the first failing check, in this order: a blank or whitespace-only value,
    // then its format, then a missing code, then a code that matches none asked for. For example,
    // the phone row with "1391234567" (ten digits) and code "1234" stops at the format. The titles
    // differ by button: an empty value on send gives "提示", on finish "警告".
    const Case cases[] = {
        {&kPhone, false, "  ", "", "提示", "请输入手机号码"},
        {&kPhone, false, "12345678901", "", "警告", "手机号码格式错误"},
        {&kPhone, true, "", "1234", "警告", "请输入手机号码"},
        {&kPhone, true, "1391234567", "1234", "警告", "手机号码格式错误"},
        {&kPhone, true, "13912345678", " ", "提示", "请输入验证码"},
        // No code was asked for on this screen.
        {&kPhone, true, "13912345678", "1234", "提示", "验证码错误"},
        {&kEmail, false, "", "", "提示", "请输入邮箱"},
        {&kEmail, false, "a@b.abcde", "", "警告", "邮箱格式错误"},
        {&kEmail, false, "a@b.c", "", "警告", "邮箱格式错误"},
        {&kEmail, true, "", "1", "警告", "请输入邮箱"},
        {&kEmail, true, "a@pollmint", "1", "警告", "邮箱格式错误"},
        {&kEmail, true, "a@pollmint.cn", "", "提示", "请输入验证码"},
        {&kEmail, true, "a@pollmint.cn", "1", "提示", "验证码错误"},
    };
    for (const Case& c : cases) {
        auto screen = open(*c.kind);
        driver.paste(screen->valueTextField(), c.value);
        driver.paste(screen->duanXinTextField(), c.code);
        driver.tap(c.finishTap ? static_cast<ui::View*>(screen->finishButton())
                               : screen->sendCodeBtn());
        const auto alert = takeAlert();
        ASSERT_TRUE(alert) << c.kind->name << " " << c.value.toStdString();
        EXPECT_EQ(alert->title, c.title) << c.value.toStdString();
        EXPECT_EQ(alert->message, c.message) << c.value.toStdString();
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
    }
    // Every rejection happened on the device: none of the thirteen taps reached the sandbox.
    EXPECT_TRUE(sandbox().requests().isEmpty());
}

TEST_F(BindingScreens, BindsOnlyAfterTheServerBoundAndHandsTheValueBack) {
    for (const Kind& kind : kKinds) {
        // Cleared so the absence checks after the code request prove the screen has written
        // nothing yet.
        defaults().removeObjectForKey(kind.storedKey);
        defaults().removeObjectForKey(kind.verifiedKey);
        auto screen = open(kind);
        QStringList handedBack;
        // Records every hand-back so the test can check the block runs once and with the bound
        // value.
        screen->myBlock = [&](const QString& value) {
            handedBack << value;
            // Stored before the block runs.
            EXPECT_EQ(stored(kind.storedKey), value);
        };

        const QString code = requestCode(kind, *screen);
        const auto codeRequest = sandbox().requestsFor(kind.codeAction).constLast();
        EXPECT_EQ(logintest::parameterOrder(codeRequest), kind.codeOrder) << kind.name;
        EXPECT_EQ(codeRequest.parameter(kind.parameter), kind.value);
        EXPECT_EQ(codeRequest.parameter(QStringLiteral("token")), kToken);
        if (kind.codeAction == u"sendCode") {
            EXPECT_EQ(codeRequest.parameter(QStringLiteral("method")), u"changeMobile");
        }
        // Nothing is bound yet, and the code is kept nowhere on the device.
        EXPECT_FALSE(stored(kind.storedKey)) << kind.name;
        EXPECT_FALSE(stored(kind.verifiedKey));
        EXPECT_FALSE(stored(keys::DuanXin));
        // After a code is sent, focus moves to the code field.
        EXPECT_TRUE(screen->duanXinTextField()->isFirstResponder());

        finish(*screen, code);
        const auto bind = waitForRequest(kind.bindAction);
        ASSERT_TRUE(bind) << kind.name;
        EXPECT_EQ(logintest::parameterOrder(*bind),
                  (QStringList{"action", "duid", kind.parameter, "code", "token"}));
        EXPECT_EQ(bind->parameter(QStringLiteral("code")), code);
        ASSERT_TRUE(driver.waitUntil([&] { return !handedBack.isEmpty(); }));
        EXPECT_EQ(handedBack, QStringList{kind.value});
        EXPECT_EQ(stored(kind.storedKey), kind.value);
        EXPECT_EQ(stored(kind.verifiedKey), u"Y");
        EXPECT_TRUE(driver.hasText(QStringLiteral("保存成功")));
        // The screen pops itself.
        ASSERT_TRUE(driver.waitUntil([&] { return nav->topViewController() == host; }));
        // The sandbox member's own record now holds the new value.
        EXPECT_EQ(kind.codeAction == u"sendCode" ? member().mobile : member().email, kind.value);
        EXPECT_EQ(handedBack.size(), 1);
    }
}

TEST_F(BindingScreens, CountdownStepsOnTheClockAndRestartsFromTen) {
    for (const Kind& kind : kKinds) {
        auto screen = open(kind);
        ui::Label* label = screen->sendCodeLabel();
        requestCode(kind, *screen);
        // Right after the reply the label has not stepped yet; it changes only when the clock
        // moves one step.
        EXPECT_EQ(label->text(), u"发送验证码") << kind.name;

        ns::Clock::advance(kind.tickMs);
        EXPECT_EQ(label->text(), QStringLiteral("重新发送(%1)").arg(kind.ticks - 1));
        EXPECT_EQ(label->backgroundColor(), ui::Color::lightGrayColor());
        EXPECT_FALSE(screen->sendCodeBtn()->isEnabled());
        // A tap while it counts down asks for no code: whatever it sent has come by the round
        // trip.
        const int asked = sandbox().requestCount(kind.codeAction);
        driver.tap(screen->sendCodeBtn());
        ASSERT_TRUE(roundTrip());
        EXPECT_EQ(sandbox().requestCount(kind.codeAction), asked) << kind.name;

        // ticks-2 more steps make ticks-1 in all, leaving 1; for the phone that is 98 more seconds
        // after the first.
        ns::Clock::advance(kind.tickMs * (kind.ticks - 2));
        EXPECT_EQ(label->text(), u"重新发送(1)");
        ns::Clock::advance(kind.tickMs);
        EXPECT_EQ(label->text(), u"发送验证码");
        // The freed button returns to its red background and is enabled again.
        EXPECT_EQ(label->backgroundColor(), ui::Color::rgb(255, 102, 102));
        EXPECT_TRUE(screen->sendCodeBtn()->isEnabled());

        // The timer still runs: the next code counts down from 10.
        requestCode(kind, *screen);
        ns::Clock::advance(kind.tickMs);
        // Even the phone, whose first countdown started at 99, now shows 9 after one step.
        EXPECT_EQ(label->text(), u"重新发送(9)") << kind.name;
    }
}

TEST_F(BindingScreens, OnlyTheLastCodeIsTakenAndTheServerJudgesTheValue) {
    for (const Kind& kind : kKinds) {
        auto screen = open(kind);
        const QString first = requestCode(kind, *screen);
        // A full countdown frees the button for the second request.
        ns::Clock::advance(kind.tickMs * kind.ticks);
        QString second = requestCode(kind, *screen);
        // The sandbox may hand out the same code twice; the repeat countdown lasts 10 steps, so
        // after it a third request tries for a different code.
        if (second == first) {
            ns::Clock::advance(kind.tickMs * 10);
            second = requestCode(kind, *screen);
        }
        // The first code no longer matches: the screen checks against the last code it got and
        // refuses locally, so no bind request goes out.
        finish(*screen, first);
        auto alert = takeAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message, u"验证码错误") << kind.name;
        EXPECT_EQ(sandbox().requestCount(kind.bindAction), 0);

        // Another value with the code of the first: the device lets it pass, the server not.
        const QString other =
            kind.parameter == u"mobile" ? QStringLiteral("13700000000") : QStringLiteral("o@x.cn");
        driver.clear(screen->valueTextField());
        driver.type(screen->valueTextField(), other);
        finish(*screen, second);
        ASSERT_TRUE(waitForRequest(kind.bindAction));
        alert = takeAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, u"警告");
        EXPECT_EQ(alert->message, u"验证码错误");
        EXPECT_FALSE(stored(kind.storedKey));
        // The server's refusal stores nothing and leaves the screen open.
        EXPECT_EQ(nav->topViewController(), screen);
    }
}

TEST_F(BindingScreens, PhoneNumberIsCutToElevenDigits) {
    auto screen =
        push(std::make_shared<LockPhoneNumViewController>(), QStringLiteral("绑定手机号"));
    // Twelve digits are pasted and the field keeps the first eleven; the e-mail field keeps a long
    // address whole.
    driver.paste(screen->phoneTextField(), QStringLiteral("139123456789"));
    EXPECT_EQ(screen->phoneTextField()->text(), u"13912345678");
    auto email = push(std::make_shared<LockEmailViewController>(), QStringLiteral("绑定邮箱"));
    driver.paste(email->emailTextField(), QStringLiteral("a-very-long-address@pollmint.cn"));
    EXPECT_EQ(email->emailTextField()->text(), u"a-very-long-address@pollmint.cn");
}

TEST_F(BindingScreens, BoundValueStandsAboveTheFormThatMovesDown) {
    auto open = push(std::make_shared<LockPhoneNumViewController>(), QStringLiteral("绑定手机号"));
    // An unbound screen hides the bound-number section; its form top is the baseline.
    const double formTop = open->section2View()->frame().y();
    EXPECT_TRUE(open->section1View()->isHidden());

    auto phone = std::make_shared<LockPhoneNumViewController>();
    // Set before the push so the layout built on showing uses them.
    phone->setHasBindPhoneNum(true);
    phone->setBindedPhoneNum(QStringLiteral("13800138000"));
    push(phone, QStringLiteral("手机号码"));
    EXPECT_FALSE(phone->section1View()->isHidden());
    EXPECT_EQ(phone->section1View()->frame().y(), 15);
    EXPECT_EQ(phone->bindedPhoneNumLabel()->text(), u"13800138000");
    // With section 1 at y 15, the form sits 65 points below where the unbound screen has it.
    EXPECT_EQ(phone->section2View()->frame().y(), formTop + 65);
    EXPECT_TRUE(driver.hasText(QStringLiteral("13800138000")));
}

TEST_F(BindingScreens, LogInNoLongerValidLeadsToTheLogInScreen) {
    struct Case {
        const Kind* kind;
        bool atBind;
        int tag;
    };
    // Each kind fails once at the code request and once at the bind, and each pair expects its own
    // alert tag.
    const Case cases[] = {
        {&kPhone, false, 299}, {&kPhone, true, 199}, {&kEmail, false, 199}, {&kEmail, true, 299}};
    for (const Case& c : cases) {
        // The previous case's expiry cleared the token, and its script would still answer, so both
        // are reset.
        Config::setToken(kToken);
        sandbox().clearScripts();
        auto screen = open(*c.kind);
        QString code;
        if (c.atBind)
            code = requestCode(*c.kind, *screen);
        // Scripted after requestCode, so in the bind cases the code request itself still succeeds.
        scriptJson(c.atBind ? c.kind->bindAction : c.kind->codeAction,
                   {{"code", -1}, {"txt", "登录已失效"}});
        if (c.atBind) {
            finish(*screen, code);
        } else {
            driver.type(screen->valueTextField(), c.kind->value);
            driver.tap(screen->sendCodeBtn());
        }
        ASSERT_TRUE(driver.waitForAlert());
        const auto alert = driver.topAlert();
        EXPECT_EQ(alert->title, u"警告");
        EXPECT_EQ(alert->message, u"登录已失效");
        EXPECT_EQ(alert->tag, c.tag) << c.kind->name << c.atBind;
        driver.answerAlert(QStringLiteral("确认"));
        // Answering the alert presents a screen over the host, and the log-in token and the stored
        // value are gone.
        ASSERT_TRUE(driver.waitUntil([&] { return host->presentedViewController() != nullptr; }));
        EXPECT_FALSE(Config::token());
        EXPECT_FALSE(stored(c.kind->storedKey));
    }
}

TEST_F(BindingScreens, AFailedCodeRequestFreesTheButton) {
    auto screen = push(std::make_shared<LockEmailViewController>(), QStringLiteral("绑定邮箱"));
    // The reply carries code 0 and the message the alert must show.
    scriptJson(QStringLiteral("sendEmailCode"), {{"code", 0}, {"txt", "发送太频繁"}}, 200,
               "text/html; charset=utf-8", 200);
    driver.type(screen->emailTextField(), kEmail.value);
    driver.tap(screen->sendCodeBtn());
    // A second tap while the first request runs sends nothing.
    EXPECT_FALSE(screen->sendCodeBtn()->isEnabled());
    driver.tap(screen->sendCodeBtn());
    const auto alert = takeAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, u"发送太频繁");
    // Only the first tap went out; the refusal re-enables the button and resets the label without
    // starting a countdown.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("sendEmailCode")), 1);
    EXPECT_TRUE(screen->sendCodeBtn()->isEnabled());
    EXPECT_EQ(screen->sendCodeLabel()->text(), u"发送验证码");
}

TEST_F(BindingScreens, ACodeReplyWithoutACodeIsARefusalThatSaysWhatFailed) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // A success code with an empty data object: the screen treats the missing code as a failed
        // send.
        scriptJson(kind.codeAction, {{"code", 1}, {"txt", "发送成功"}, {"data", QJsonObject{}}});
        auto screen = open(kind);
        driver.type(screen->valueTextField(), kind.value);
        ASSERT_TRUE(driver.tap(screen->sendCodeBtn()));
        const auto alert = takeAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, u"警告");
        EXPECT_EQ(alert->message, u"验证码发送失败");
        EXPECT_TRUE(screen->sendCodeBtn()->isEnabled());
        EXPECT_EQ(screen->sendCodeLabel()->text(), u"发送验证码");
        // No code was sent, so none typed can bind.
        finish(*screen, QStringLiteral("123456"));
        const auto check = takeAlert();
        ASSERT_TRUE(check);
        EXPECT_EQ(check->message, u"验证码错误");
        EXPECT_EQ(sandbox().requestCount(kind.bindAction), 0);
    }
}

TEST_F(BindingScreens, CountdownStopsWithItsScreen) {
    // Observes the screen without owning it, so expiry shows that nothing keeps it alive after the
    // pop, not even its running countdown.
    std::weak_ptr<CodeBindingViewController> gone;
    {
        auto screen = open(kPhone);
        requestCode(kPhone, *screen);
        gone = screen;
        nav->popViewControllerAnimated(false);
    }
    ASSERT_TRUE(driver.waitUntil([&] { return gone.expired(); }));
    // Five steps after the screen is gone, the clock moves on; settling must still leave the host
    // on top.
    ns::Clock::advance(kPhone.tickMs * 5);
    driver.settle();
    EXPECT_EQ(nav->topViewController(), host);
}

} // namespace
