/*
 * Tests that drive the password change screen through the account fixture. Each test pushes a
 * fresh screen with open() and fills its three fields with fill(). It then taps the finish button
 * and checks the alert shown, the requests the sandbox recorded and what the device and the
 * sandbox's member keep. Invalid input must stop on the device with a "提示" alert and send nothing,
 * while a valid change sends a single updatePassword request and returns to the host screen.
 */
#include "AccountFixture.h"
#include "LoginFixture.h"

#include "account/PasswordChangeVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

using accounttest::AccountFixture;

namespace {

class PasswordChange : public AccountFixture {
protected:
    // Every call pushes a new, untouched screen over the fixture's host, so a case never inherits
    // text or state from an earlier one.
    std::shared_ptr<PasswordChangeVC> open() {
        return push(std::make_shared<PasswordChangeVC>(), QStringLiteral("修改密码"));
    }

    // Pasting goes through the fields' own limits, so a field that caps its length receives the
    // capped text.
    void fill(PasswordChangeVC& screen, const QString& old, const QString& neu,
              const QString& sure) {
        driver.paste(screen.orignalPasswordTextField(), old);
        driver.paste(screen.neuPasswordTextField(), neu);
        driver.paste(screen.sureNewPassWordTextField(), sure);
    }
};

TEST_F(PasswordChange, ChecksLengthsThenTheConfirmationBeforeAnyRequest) {
    struct Case {
        QString old, neu, sure, message;
    };
    // The table fixes the order of the checks. Six spaces fail on length, so both lengths are
    // measured after trimming, and that comes before the comparison. The confirmation is neither
    // trimmed nor length-checked: a 13-character confirmation, a trailing space or an empty one
    // each give the mismatch message.
    const Case cases[] = {
        {"12345", "abcdef", "abcdef", "密码长度6-12字符"},
        {"1234567890123", "abcdef", "abcdef", "密码长度6-12字符"},
        {"      ", "abcdef", "abcdef", "密码长度6-12字符"},
        {"123456", "abcde", "abcde", "密码长度6-12字符"},
        {"123456", "abcdef", "abcdef ", "两次输入的密码不一致"},
        {"123456", "abcdefghijkl", "abcdefghijklm", "两次输入的密码不一致"},
        {"123456", "abcdef", "", "两次输入的密码不一致"},
    };
    // Each case opens its own screen, so the field contents of the previous case never carry over.
    for (const Case& c : cases) {
        auto screen = open();
        fill(*screen, c.old, c.neu, c.sure);
        driver.tap(screen->finishButton());
        const auto alert = takeAlert();
        ASSERT_TRUE(alert) << c.old.toStdString();
        EXPECT_EQ(alert->title, u"提示");
        EXPECT_EQ(alert->message, c.message) << c.old.toStdString() << "/" << c.neu.toStdString();
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
    }
    // After all seven cases the sandbox must have recorded no request at all.
    EXPECT_TRUE(sandbox().requests().isEmpty());
}

TEST_F(PasswordChange, SendsBothTextsAsTypedAndLeavesAfterSaving) {
    auto screen = open();
    // Two leading spaces: the trimmed length passes.
    fill(*screen, QStringLiteral("demo1234"), QStringLiteral("  abcdef"),
         QStringLiteral("  abcdef"));
    driver.tap(screen->finishButton());
    // The submit waits for this request's outcome.
    driver.tap(screen->finishButton());

    // The second tap above must not send a second request; the count check further down holds this
    // to exactly one.
    const auto request = waitForRequest(QStringLiteral("updatePassword"));
    ASSERT_TRUE(request);
    EXPECT_EQ(logintest::parameterOrder(*request),
              (QStringList{"action", "duid", "token", "old_password", "password"}));
    EXPECT_EQ(request->parameter(QStringLiteral("token")), kToken);
    EXPECT_EQ(request->parameter(QStringLiteral("old_password")), u"demo1234");
    // The sealed parameter text drops spaces, as in every request of this road.
    EXPECT_EQ(request->parameter(QStringLiteral("password")), u"abcdef");
    // The version parameter travels in the URL query, apart from the sealed form parameters.
    EXPECT_TRUE(request->url.query().startsWith(QStringLiteral("v=")));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("保存成功")); }));
    ASSERT_TRUE(driver.waitUntil([&] { return nav->topViewController() == host; }));
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("updatePassword")), 1);
    // The sandbox's member record now has the trimmed password, so the server side sees "abcdef"
    // and not the typed leading spaces.
    EXPECT_EQ(member().password, u"abcdef");
    // The new password is kept nowhere on the device; the log-in stays.
    EXPECT_FALSE(stored(QStringLiteral("passWord")));
    EXPECT_EQ(Config::token(), kToken);
}

TEST_F(PasswordChange, ServerRefusalAndLostLogInShowTheirAlerts) {
    auto screen = open();
    fill(*screen, QStringLiteral("wrong-pass"), QStringLiteral("abcdef"), QStringLiteral("abcdef"));
    driver.tap(screen->finishButton());
    auto alert = takeAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, u"警告");
    EXPECT_EQ(alert->message, u"原密码错误");
    // After the refusal the typed original password stays in its field and the screen stays on
    // top, so the user can correct it.
    EXPECT_EQ(screen->orignalPasswordTextField()->text(), u"wrong-pass");
    EXPECT_EQ(nav->topViewController(), screen);

    // Code -2 is the lost-log-in answer; its text becomes the alert message, and the alert carries
    // the base controller's log-in failure tag.
    scriptJson(QStringLiteral("updatePassword"), {{"code", -2}, {"txt", "账号在其他设备登录"}});
    driver.tap(screen->finishButton());
    ASSERT_TRUE(driver.waitForAlert());
    alert = driver.topAlert();
    EXPECT_EQ(alert->message, u"账号在其他设备登录");
    EXPECT_EQ(alert->tag, BaseViewController::LoginFailureAlertTag);
    driver.answerAlert(QStringLiteral("确认"));
    // Confirming the alert clears the token and makes the host present another controller.
    ASSERT_TRUE(driver.waitUntil([&] { return host->presentedViewController() != nullptr; }));
    EXPECT_FALSE(Config::token());
}

TEST_F(PasswordChange, NewPasswordHoldsTwelveAndReturnMovesToTheConfirmation) {
    auto screen = open();
    // The new-password field keeps only 12 of the 20 pasted characters; the original-password
    // field below keeps all 20.
    driver.paste(screen->neuPasswordTextField(), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(screen->neuPasswordTextField()->text(), u"abcdefghijkl");
    driver.paste(screen->orignalPasswordTextField(), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(screen->orignalPasswordTextField()->text().size(), 20);
    EXPECT_TRUE(screen->neuPasswordTextField()->isSecureTextEntry());

    // Return on the new-password field moves focus to the confirmation field.
    screen->neuPasswordTextField()->becomeFirstResponder();
    screen->neuPasswordTextField()->pressReturn();
    EXPECT_TRUE(screen->sureNewPassWordTextField()->isFirstResponder());
}

} // namespace
