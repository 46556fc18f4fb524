// The log-in screen against the sandbox program as scripts/run starts it: a wrong password is
// refused on the screen, the member's own password logs in.
#include "account/LoginViewController.h"
#include "common/screens/BaseViewController.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "support/AnsweredActions.h"
#include "support/DemoSandbox.h"
#include "support/ScreenDriver.h"

#include <gtest/gtest.h>

namespace {

// Demo replies come from another process: generous, never slept.
constexpr int kLogInReplyMs = 15000;

// Empty host screen; the log-in screen is presented over it in SetUp.
class DemoLogInHost : public BaseViewController {};

class DemoLogIn : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops at once if the sandbox process is not up, printing its log.
        ASSERT_TRUE(sandbox.isRunning()) << sandbox.log().join(u'\n').toStdString();
        HUDView::installAsLoadingOverlay();
        auto host = std::make_shared<DemoLogInHost>();
        driver.showInNavigation(host);
        login = std::make_shared<LoginViewController>();
        login->setTitle(QStringLiteral("登录"));
        // The log-in screen gets its own navigation controller and is presented without animation.
        host->presentViewController(std::make_shared<ui::NavigationController>(login), false);
        driver.settle();
    }
    void TearDown() override {
        // Dropping the root releases the host and the presented log-in screen between tests.
        driver.setRoot(nullptr);
        driver.settle();
    }
    void logIn(const QString& account, const QString& password) {
        // Both fields are cleared first, so the second attempt in a test does not append to the
        // first.
        driver.clear(login->PhoneTextField());
        driver.clear(login->PassWordTextField());
        ASSERT_TRUE(driver.paste(login->PhoneTextField(), account));
        ASSERT_TRUE(driver.paste(login->PassWordTextField(), password));
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
    }

    support::DemoSandbox sandbox;
    support::ScreenDriver driver;
    std::shared_ptr<LoginViewController> login;
};

} // namespace

TEST_F(DemoLogIn, AWrongPasswordShowsTheRefusalAndTheMembersOwnLogsIn) {
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("13800138000"), QStringLiteral("demo4321")));
    ASSERT_TRUE(driver.waitForAlert(kLogInReplyMs));
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("账号或密码错误"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    EXPECT_FALSE(Config::token());
    // The refusal leaves neither a token nor the isLogin flag behind.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults().stringForKey(keys::isLogin));

    // Created before the second attempt so it sees the actions answered after it, myHome included.
    support::AnsweredActions answered;
    ASSERT_NO_FATAL_FAILURE(logIn(QStringLiteral("13800138000"), QStringLiteral("demo1234")));
    // Waits up to the reply limit for the log-in to set a token.
    ASSERT_TRUE(driver.waitUntil([] { return Config::token().has_value(); }, kLogInReplyMs));
    EXPECT_EQ(*Config::token(), QStringLiteral("demo-token"));
    // The log-in ends with the member's summary: the test ends once it has come.
    EXPECT_TRUE(answered.waitFor(QStringLiteral("myHome"), kLogInReplyMs));
}
