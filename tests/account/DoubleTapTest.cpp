// Every button of the account screens that sends a request, tapped twice and tapped while its
// request (and the countdown's tick) is under way: one request.
#include "SignUpFixture.h"

#include "account/RegisterNickNameVC.h"
#include "account/RegisterPasswordVC.h"
#include "account/RegisterViewController.h"
#include "net/Config.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"

#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

using namespace signuptest;

namespace {

constexpr int kReplyDelayMs = 300;

class DoubleTap : public SignUpFixture {
public:
    // What the table's rows reach.
    support::ScreenDriver& driverRef() { return driver; }
    int sandboxRequests(const QString& action) { return sandbox().requestCount(action); }
    std::shared_ptr<LoginViewController> presentLoginScreen() { return presentLogin(); }
    void requestCodeFor(const QString& number) { requestCode(number); }
    template <typename T> std::shared_ptr<T> waitForTopOf() { return waitForTop<T>(); }

    bool loginStillPresented() const { return loginPresented(); }

    // The code step of sign-up or reset, opened from the log-in screen.
    std::shared_ptr<RegisterViewController> openCodeStepFor(bool reset) {
        auto login = presentLogin();
        if (reset)
            login->ForgetButtonClick();
        else
            login->onClickedToRegister();
        return waitForTop<RegisterViewController>();
    }
    // The password step after a code, with the password typed twice.
    std::shared_ptr<RegisterPasswordVC> openPasswordStepFor(bool reset) {
        if (!openCodeStepFor(reset))
            return nullptr;
        requestCode(kNumber);
        typeCodeAndGoOn(kNumber);
        auto step = waitForTop<RegisterPasswordVC>();
        if (step) {
            driver.type(driver.findTextField(QStringLiteral("请输入6-12位密码")),
                        QStringLiteral("abc12345"));
            driver.type(driver.findTextField(QStringLiteral("请确认密码")),
                        QStringLiteral("abc12345"));
        }
        return step;
    }
};

struct Row {
    const char* what;
    QString action;
    QJsonObject reply;
    // Opens the screen, fills it and answers the control that sends.
    std::function<ui::View*(DoubleTap&)> reach;
    // The outcome has been taken (the screen may still be closing).
    std::function<bool(DoubleTap&)> answered;
};

// Taps `control` as a member would: a double tap and a tap while the request is under way.
void tapThroughTheRequest(DoubleTap& test, support::ScreenDriver& driver, const Row& row,
                          QPointer<ui::View> control, int& sent) {
    driver.tap(control);
    driver.pressThrough(control);
    ASSERT_TRUE(driver.waitUntil([&] { return test.sandboxRequests(row.action) > sent; }));
    driver.pressThrough(control);
    ASSERT_TRUE(driver.waitUntil([&] { return row.answered(test); }));
    driver.settle();
    sent = test.sandboxRequests(row.action) - sent;
}

} // namespace

TEST_F(DoubleTap, EverySendingButtonSendsOnceWhateverIsTappedMeanwhile) {
    const QJsonObject refused{{"code", 0}, {"txt", "稍后再试"}};
    const QJsonObject loggedIn{{"code", 1},
                               {"txt", ""},
                               {"data", QJsonObject{{"token", "tok-again"}, {"member_id", 10003}}}};
    const auto alertShown = [](DoubleTap& t) { return t.driverRef().topAlert().has_value(); };
    const std::vector<Row> rows = {
        {"登录 of the log-in screen", "login", refused,
         [](DoubleTap& t) -> ui::View* {
             auto login = t.presentLoginScreen();
             t.driverRef().type(login->PassWordTextField(), QStringLiteral("abc12345"));
             t.driverRef().type(login->PhoneTextField(), kNumber);
             return t.driverRef().findButton(QStringLiteral("登录"));
         },
         alertShown},
        {"下一步 of the password reset", "resetPassword", loggedIn,
         [](DoubleTap& t) -> ui::View* {
             auto step = t.openPasswordStepFor(true);
             return step ? step->nextStepBtn() : nullptr;
         },
         [](DoubleTap&) { return Config::token() == QStringLiteral("tok-again"); }},
        {"完成注册 of the nickname step", "updateNickname",
         QJsonObject{{"code", 1}, {"txt", "昵称修改成功"}},
         [](DoubleTap& t) -> ui::View* {
             auto step = t.openPasswordStepFor(false);
             if (!step)
                 return nullptr;
             t.driverRef().tap(step->nextStepBtn());
             auto nick = t.waitForTopOf<RegisterNickNameVC>();
             if (!nick)
                 return nullptr;
             t.driverRef().type(nick->nickNameTextfield(), QStringLiteral("小明"));
             return t.driverRef().findButton(QStringLiteral("完成注册"));
         },
         [](DoubleTap& t) { return !t.loginStillPresented(); }},
        {"the send-code button after its first countdown", "sendCode",
         QJsonObject{{"code", 1}, {"txt", "验证码已发送"}, {"data", QJsonObject{{"code", "1234"}}}},
         [](DoubleTap& t) -> ui::View* {
             auto step = t.openCodeStepFor(false);
             if (!step)
                 return nullptr;
             t.requestCodeFor(kNumber);
             ns::Clock::advance(RegisterViewController::FirstCountdown * 900 + 900);
             return step->sendCodeBtn();
         },
         alertShown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        driver.setRoot(nullptr); // nothing of the row before
        driver.settle();
        ui::View* control = row.reach(*this);
        ASSERT_TRUE(control);
        int sent = sandboxRequests(row.action);
        scriptJson(row.action, row.reply, 200, "text/html; charset=utf-8", kReplyDelayMs);
        if (row.action == QStringLiteral("sendCode")) {
            // The countdown's timer keeps ticking at zero while the request is under way.
            driver.tap(control);
            driver.tap(control);
            ASSERT_TRUE(driver.waitUntil([&] { return sandboxRequests(row.action) > sent; }));
            ns::Clock::advance(900);
            driver.tap(control);
            ASSERT_TRUE(driver.waitUntil([&] { return row.answered(*this); }));
            driver.settle();
            sent = sandboxRequests(row.action) - sent;
        } else {
            tapThroughTheRequest(*this, driver, row, control, sent);
        }
        EXPECT_EQ(sent, 1);
        while (const auto alert = driver.topAlert()) // the outcome's alerts close
            ASSERT_TRUE(driver.answerAlert(alert->buttons.value(0)));
        TearDown();
    }
    SetUp();
}

namespace {

// A finger that lands and lifts at a point of the window, through the window system.
void tapAt(const support::ScreenDriver& driver, ui::Point at) {
    driver.drag(at, at, 1);
}

// Counts into `taps` the taps that reach the screen: a clear button over the whole of its view.
void catchTapsOn(ui::ViewController& screen, int& taps) {
    auto* catcher = new ui::Button(screen.view()->bounds());
    catcher->addTarget([&taps] { ++taps; }, ui::ControlEvent::TouchUpInside);
    screen.view()->addSubview(catcher);
}

} // namespace

// The second tap of a double tap on the reset's "下一步" lands where the button was, after the
// reply logged the member in and the chain began to close: it reaches nothing under the chain.
TEST_F(DoubleTap, TheResetsSecondTapReachesNothingUnderTheClosingChain) {
    auto step = openPasswordStepFor(true);
    ASSERT_TRUE(step);
    int underneath = 0;
    catchTapsOn(*host, underneath);
    scriptJson(QStringLiteral("resetPassword"),
               {{"code", 1},
                {"txt", ""},
                {"data", QJsonObject{{"token", "tok-again"}, {"member_id", 10003}}}});
    const ui::Rect button =
        step->nextStepBtn()->convertRectToView(step->nextStepBtn()->bounds(), nullptr);
    ui::Animation::setDurationScale(4); // the chain's closing lasts while the second tap lands
    tapAt(driver, button.center());
    ASSERT_TRUE(driver.waitUntil([&] { return !loginPresented(); }));
    tapAt(driver, button.center());
    driver.settle();
    EXPECT_EQ(underneath, 0);
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("resetPassword")), 1);
    ui::Animation::setDurationScale(0);
}
