// The SMS-code step in its three modes, its countdown on the stepped clock, its code check and
// its alerts.
#include "SignUpFixture.h"

#include "account/Cus_AgreementVC.h"
#include "account/RegisterPasswordVC.h"
#include "account/RegisterViewController.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace signuptest;

namespace {

class SmsCodeStep : public SignUpFixture {
protected:
    // The step opened as its opener opens it: pushed onto the log-in screen, or (root) as the
    // home page presents sign-up.
    std::shared_ptr<RegisterViewController> open(bool root, bool reset) {
        // Root mode mirrors the home page: a host titled 首页 presents sign-up directly. Otherwise
        // the log-in screen is presented, and the sign-up or the forgot-password button is tapped.
        if (root) {
            host = std::make_shared<logintest::HostScreen>();
            host->setTitle(QStringLiteral("首页"));
            driver.showInNavigation(host);
            host->presenRegisterViewController();
        } else {
            presentLogin();
            driver.tap(driver.findButton(reset ? QStringLiteral("忘记密码？")
                                               : QStringLiteral("马上注册")));
        }
        // Both paths end by waiting for the code step to be on top.
        return waitForTop<RegisterViewController>();
    }

    // The send button's title in its normal state: either the send text or the countdown text.
    QString sendTitle(const RegisterViewController& step) const {
        return step.sendCodeBtn()->titleForState(ui::ControlState::Normal);
    }
};

} // namespace

TEST_F(SmsCodeStep, EachModeShowsItsLinesSendsItsMethodAndGoesBackItsWay) {
    struct Case {
        const char* what;
        bool root;
        bool reset;
        QString title;
        QString method;
        QString nextTitle;
        bool agreementShown;
        bool loginLinkShown;
    };
    // The home-page mode has no title and hides the log-in link. The reset mode hides the
    // agreement and gift lines.
    const Case cases[] = {
        {"sign-up from the log-in screen", false, false, "注册", "signup", "注册", true, true},
        {"reset from the log-in screen", false, true, "忘记密码", "forget", "输入新密码", false,
         true},
        {"sign-up presented by the home page", true, false, "", "signup", "注册", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox().clearRequests();
        auto step = open(c.root, c.reset);
        ASSERT_TRUE(step);

        EXPECT_EQ(step->agreementLine()->isHidden(), !c.agreementShown);
        EXPECT_EQ(step->giftLine()->isHidden(), !c.agreementShown);
        EXPECT_EQ(step->loginLink()->isHidden(), !c.loginLinkShown);
        // The next button sits 15 points below the agreement line when that line is shown.
        // Otherwise it sits 15 points below the container of the code field.
        const double below = c.agreementShown
                                 ? step->agreementLine()->frame().maxY()
                                 : step->codeNumTextField()->superview()->frame().maxY();
        EXPECT_DOUBLE_EQ(step->nextStepBtn()->frame().y(), below + 15);
        EXPECT_FALSE(step->nextStepBtn()->isEnabled());
        EXPECT_EQ(step->title(), c.title);

        requestCode(kNumber);
        // The `method` parameter follows the mode: signup or forget.
        EXPECT_EQ(sandbox().requestsFor("sendCode").last().parameter("method"), c.method);
        typeCodeAndGoOn(kNumber);
        auto next = waitForTop<RegisterPasswordVC>();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->title(), c.nextTitle);
        // The password step takes its title and reset flag from the code step that opened it.
        EXPECT_EQ(next->IsForgerPW, c.reset);

        // Back to the code step, then its own back: pops onto the log-in screen, or closes the
        // whole presented sign-up.
        ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
        ASSERT_TRUE(waitForTop<RegisterViewController>());
        ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
        driver.settle();
        // Home-page mode closes the whole presented sign-up; the log-in mode pops back to log-in
        // only.
        if (c.root)
            EXPECT_EQ(host->presentedViewController(), nullptr);
        else
            EXPECT_EQ(driver.navigationTitles(), (QStringList{QStringLiteral("登录")}));
        // Dismissed for the next case's `open`.
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(SmsCodeStep, CountdownRunsOnTheClockAndALaterCodeCountsFromTen) {
    auto step = open(false, false);
    ASSERT_TRUE(step);

    requestCode(kNumber);
    EXPECT_FALSE(step->sendCodeBtn()->isEnabled());
    // Each tick is 900 ms. At 899 the title has not changed, and at 900 it reads 99.
    ns::Clock::advance(899);
    EXPECT_EQ(sendTitle(*step), QStringLiteral("发送验证码"));
    ns::Clock::advance(1);
    EXPECT_EQ(sendTitle(*step), QStringLiteral("重新发送(99)"));
    EXPECT_FALSE(step->sendCodeBtn()->isEnabled());
    // 98 more ticks bring the count to 1. One tick after that, the button is back to the send text
    // and enabled: 100 ticks in all.
    ns::Clock::advance(98 * 900);
    EXPECT_EQ(sendTitle(*step), QStringLiteral("重新发送(1)"));
    ns::Clock::advance(900);
    EXPECT_EQ(sendTitle(*step), QStringLiteral("发送验证码"));
    EXPECT_TRUE(step->sendCodeBtn()->isEnabled());

    // The timer kept running at zero: the next code counts ten ticks.
    ASSERT_TRUE(driver.tap(step->sendCodeBtn()));
    // Sending again brings the success alert, which is confirmed before the clock is stepped.
    ASSERT_TRUE(driver.waitForAlert());
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    // The count starts from ten: 9 after one tick, and the send text again after nine more.
    ns::Clock::advance(900);
    EXPECT_EQ(sendTitle(*step), QStringLiteral("重新发送(9)"));
    ns::Clock::advance(9 * 900);
    EXPECT_EQ(sendTitle(*step), QStringLiteral("发送验证码"));
    EXPECT_TRUE(step->sendCodeBtn()->isEnabled());
}

TEST_F(SmsCodeStep, CountdownAfterAFailedFirstRequestStartsFromAHundredAndStopsWithTheScreen) {
    auto step = open(false, false);
    ASSERT_TRUE(step);
    // The first request fails with code 0, so the countdown never starts.
    scriptJson(QStringLiteral("sendCode"), {{"code", 0}, {"txt", "发送太频繁"}});
    ASSERT_TRUE(driver.type(step->phoneNumTextField(), kNumber));
    ASSERT_TRUE(driver.tap(step->sendCodeBtn()));
    ASSERT_TRUE(driver.waitForAlert());
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    sandbox().clearScripts();
    // Scripts are cleared, so the second tap gets the sandbox's default answer.
    scriptJson(QStringLiteral("myHome"), {{"code", 1}, {"data", QJsonObject{}}});

    ASSERT_TRUE(driver.tap(step->sendCodeBtn()));
    ASSERT_TRUE(driver.waitForAlert());
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    ns::Clock::advance(900);
    // The count starts from 100, so the first tick shows 99.
    EXPECT_EQ(sendTitle(*step), QStringLiteral("重新发送(99)"));

    // Gone with its screen: stepping time reaches nothing.
    QPointer<ui::Button> button = step->sendCodeBtn();
    // The test's own reference is dropped so that the screen can be destroyed.
    step.reset();
    host->dismissViewControllerAnimated(false);
    driver.settle();
    ASSERT_TRUE(driver.waitUntil([&] { return button.isNull(); }));
    // A hundred ticks after the screen is gone. The test fails if the timer still reaches the
    // destroyed step.
    ns::Clock::advance(100 * 900);
}

TEST_F(SmsCodeStep, OnlyTheExactCodeOpensTheNextStep) {
    auto step = open(false, false);
    ASSERT_TRUE(step);
    // The code the sandbox returns, with mixed letter case.
    scriptJson(QStringLiteral("sendCode"),
               {{"code", 1}, {"txt", "已发送"}, {"data", QJsonObject{{"code", "a1B2c3"}}}});
    requestCode(kNumber);
    // Each near miss is refused: a trailing blank, a change of letter case, one character short, a
    // leading blank. The comparison is exact.
    for (const QString typed : {"a1B2c3 ", "A1B2C3", "a1B2c", " a1B2c3"}) {
        SCOPED_TRACE(typed.toStdString());
        ASSERT_TRUE(driver.clear(step->codeNumTextField()));
        ASSERT_TRUE(driver.paste(step->codeNumTextField(), typed));
        EXPECT_FALSE(step->nextStepBtn()->isEnabled());
    }
    ASSERT_TRUE(driver.clear(step->codeNumTextField()));
    ASSERT_TRUE(driver.type(step->codeNumTextField(), QStringLiteral("a1B2c3")));
    EXPECT_TRUE(step->nextStepBtn()->isEnabled());
    // The exact code also takes the keyboard focus away from the field.
    EXPECT_FALSE(step->codeNumTextField()->isFirstResponder());
}

TEST_F(SmsCodeStep, RepliesAndChecksShowTheirAlerts) {
    struct Case {
        const char* what;
        QString number;
        std::optional<QJsonObject> reply; // nothing: the sandbox's code service answers
        int status;
        QString title;
        QString message;
        bool buttonReadyAfter;
    };
    // Only the code-1 success leaves the send button disabled, because its countdown is running.
    // Every other case leaves the button ready for another try.
    const Case cases[] = {
        {"no number", "  ", std::nullopt, 200, "提示", "请输入手机号码", true},
        {"a number the rule refuses", "12012345678", std::nullopt, 200, "警告", "手机号码格式错误",
         true},
        {"code 1", kNumber, std::nullopt, 200, "恭喜", "验证码已发送，请注意查收短信", false},
        {"code 2", kNumber, QJsonObject{{"code", 2}, {"txt", "今日次数已用完"}}, 200, "警告",
         "今日次数已用完", true},
        {"code -1", kNumber, QJsonObject{{"code", -1}, {"txt", "登录已失效"}}, 200, "警告",
         "登录已失效", true},
        {"transport", kNumber, QJsonObject{{"code", 1}}, 500, "警告",
         "Request failed: internal server error (500)", true},
        {"code 1 without a code", kNumber, QJsonObject{{"code", 1}, {"txt", "已发送"}}, 200, "警告",
         "验证码发送失败", true},
        {"code 0 without a text", kNumber, QJsonObject{{"code", 0}}, 200, "警告", "验证码发送失败",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox().clearScripts();
        if (c.reply)
            scriptJson(QStringLiteral("sendCode"), *c.reply, c.status);
        auto step = open(false, false);
        ASSERT_TRUE(step);
        ASSERT_TRUE(driver.type(step->phoneNumTextField(), c.number));

        ASSERT_TRUE(driver.tap(step->sendCodeBtn()));

        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, c.title);
        EXPECT_EQ(driver.topAlert()->message, c.message);
        EXPECT_EQ(driver.topAlert()->buttons, QStringList{QStringLiteral("确认")});
        EXPECT_EQ(step->sendCodeBtn()->isEnabled(), c.buttonReadyAfter);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        // No alert changes the navigation stack: log-in with the code step on top.
        EXPECT_EQ(driver.navigationTitles(),
                  (QStringList{QStringLiteral("登录"), QStringLiteral("注册")}));
        host->dismissViewControllerAnimated(false);
        driver.settle();
    }
}

TEST_F(SmsCodeStep, AgreementLineOpensTheAgreementText) {
    auto step = open(false, false);
    ASSERT_TRUE(step);
    // The agreement line is read as a label to reach its styled text.
    const auto text = static_cast<ui::Label*>(step->agreementLine())->attributedText();
    EXPECT_EQ(text.string(), QStringLiteral("注册即同意《朗卡用户协议》"));
    // Only the six characters between the two title marks are underlined: indices 6 to 11. The
    // marks at 5 and 12 are not.
    EXPECT_TRUE(text.isUnderlinedAt(6));
    EXPECT_TRUE(text.isUnderlinedAt(11));
    EXPECT_FALSE(text.isUnderlinedAt(5));
    EXPECT_FALSE(text.isUnderlinedAt(12));

    ASSERT_TRUE(driver.tap(step->agreementLine()));

    auto page = waitForTop<Cus_AgreementVC>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("朗卡用户协议"));
    EXPECT_TRUE(page->lblContent()->text().contains(QStringLiteral("会员协议")));
    // The agreement text is laid out tall, and the scroll area's content reaches at least the
    // bottom of the back view.
    EXPECT_GT(page->lblContent()->frame().height(), 300);
    EXPECT_GE(page->scrollView()->contentSize().height, page->backView()->frame().maxY());
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
    // Going back returns to the code step.
    ASSERT_TRUE(waitForTop<RegisterViewController>());
}
