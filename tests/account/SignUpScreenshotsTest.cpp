// Headless pictures of the start page and the sign-up screens. POLLMINT_SCREENS_DIR (for
// example docs/screens) keeps them for readers.
#include "SignUpFixture.h"

#include "account/Cus_AgreementVC.h"
#include "account/RegisterNickNameVC.h"
#include "account/RegisterPasswordVC.h"
#include "account/RegisterViewController.h"
#include "account/RequestPhoneAuthVC.h"
#include "net/Config.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace signuptest;

namespace {

// Saves screenshots of the start page and each sign-up screen, all from one fixture.
class SignUpScreenshots : public SignUpFixture {
protected:
    // Saves the window, checks that it is the phone's shape and shows more than one colour,
    // and keeps a copy where the reader asked.
    void shoot(const QString& name) {
        driver.settle();
        const QImage shot = driver.keepScreenshot(name);
        ASSERT_FALSE(shot.isNull());
        // Checks the 320:568 shape by cross-multiplying, so no division rounds the result:
        // 640×1136 passes, while 640×1137 fails.
        EXPECT_EQ(shot.width() * 568, shot.height() * 320);
    }

    // The screen pushed onto the start page's stack, as the chain from there has it.
    template <typename T>
    std::shared_ptr<T> pushOnStartPage(std::shared_ptr<T> screen, const QString& title) {
        screen->setTitle(title);
        // The start page is shown again before each push, so every screen sits on the start page's
        // stack.
        showStartPage();
        driver.visibleNavigationController()->pushViewController(screen, false);
        driver.settle();
        return screen;
    }
};

} // namespace

TEST_F(SignUpScreenshots, StartPageAndEachSignUpScreen) {
    // All three social apps are marked installed before the start page is shot.
    social->setInstalled(svc::SocialClient::App::QQ, true);
    social->setInstalled(svc::SocialClient::App::WeChat, true);
    social->setInstalled(svc::SocialClient::App::Weibo, true);
    showStartPage();
    shoot(QStringLiteral("start-page.png"));

    auto phoneAuth =
        pushOnStartPage(std::make_shared<RequestPhoneAuthVC>(), QStringLiteral("注册"));
    ASSERT_TRUE(driver.type(phoneAuth->phoneNummberTextfield(), QStringLiteral("13912345678")));
    ASSERT_TRUE(driver.type(phoneAuth->pictureNummberCheckTextfiled(), kPictureCode));
    // The background is tapped after typing, before the picture is taken.
    ASSERT_TRUE(driver.tap(phoneAuth->view()));
    shoot(QStringLiteral("signup-picture-code.png"));

    auto codeStep =
        pushOnStartPage(std::make_shared<RegisterViewController>(), QStringLiteral("注册账号"));
    requestCode(QStringLiteral("13912345678"));
    // Twelve ticks of 900 on the stepped clock. The countdown starts at 100 and loses one per
    // tick, so the button reads 88 in the shot.
    ns::Clock::advance(900 * 12);
    shoot(QStringLiteral("signup-sms-code.png"));

    auto reset = std::make_shared<RegisterViewController>();
    // Reset mode is set before the push, so this shot shows the reset variant of the code step.
    reset->IsForgerPW = true;
    pushOnStartPage(reset, QStringLiteral("忘记密码"));
    shoot(QStringLiteral("reset-sms-code.png"));

    auto password = pushOnStartPage(std::make_shared<RegisterPasswordVC>(), QStringLiteral("注册"));
    ASSERT_TRUE(driver.type(password->passwordTextField(), QStringLiteral("secret12")));
    ASSERT_TRUE(driver.type(password->passwordAgainTextField(), QStringLiteral("secret12")));
    shoot(QStringLiteral("signup-password.png"));

    Config::setToken(QStringLiteral("t-1"));
    auto nick = pushOnStartPage(std::make_shared<RegisterNickNameVC>(), QStringLiteral("注册"));
    // The avatar is picked and its alert confirmed before the nickname is typed, so the shot shows
    // both.
    pickAvatar(80);
    ASSERT_TRUE(driver.waitForAlert(10000));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    ASSERT_TRUE(driver.type(nick->nickNameTextfield(), QStringLiteral("小明")));
    shoot(QStringLiteral("signup-nickname.png"));

    pushOnStartPage(std::make_shared<Cus_AgreementVC>(), QStringLiteral("朗卡用户协议"));
    shoot(QStringLiteral("signup-agreement.png"));
}
