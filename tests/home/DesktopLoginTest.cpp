// The desktop log-in road from the questionnaire tab against the sandbox: "扫一扫", a camera
// frame holding the web site's code, "qrLoginScan", the confirmation screen and its answers.
#include "QuestionnaireTabFixture.h"

#include "account/ScanToLoginVC.h"
#include "home/QRCodeScanVC.h"
#include "net/Config.h"
#include "platform/services/Camera.h"
#include "platform/ui/NavigationController.h"
#include "support/CodeImages.h"
#include "support/KeptScreenshot.h"

#include <gtest/gtest.h>

namespace {

// Drawn into the camera frame; the scan request and both answer requests are expected to carry it
// as their code.
const QString kSiteCode = QStringLiteral("PC-LOGIN-7731");

// Builds on QuestionnaireTabFixture, which supplies open, screen, nav, waitForRows and the reply
// helpers used here.
class DesktopLogin : public QuestionnaireTabFixture {
protected:
    // Every test goes through the scan, so the mobile list, the PC list and an accepted
    // "qrLoginScan" are scripted for all of them.
    void SetUp() override {
        QuestionnaireTabFixture::SetUp();
        scriptJson(QStringLiteral("myLiveSurveys"), reply(1, {survey(1, "m1", "手机问卷一")}));
        // A PC list with a row: the tab's empty state is not part of this road.
        scriptJson(QStringLiteral("myLivePCSurveys"), reply(1, {survey(3, "p3", "电脑问卷三", 2)}));
        scriptJson(QStringLiteral("qrLoginScan"), {{"code", 1}, {"txt", ""}});
    }

    // Relies on the environment installing the scripted camera as the shared one; the cast is not
    // checked.
    svc::ScriptedCamera& camera() {
        return static_cast<svc::ScriptedCamera&>(svc::Camera::shared());
    }

    // Opens the tab on the PC tips, scans the site's code and answers the confirmation screen
    // that the accepted scan presents.
    std::shared_ptr<ScanToLoginVC> scanTheSiteCode() {
        // A tab shown before forgets the segment as it goes, so it goes first.
        driver.setRoot(nullptr);
        driver.settle();
        Config::setShowWhichSurvey(QStringLiteral("1"));
        open();
        // Returns null if any step fails: the button never shows, the tap does not land, or the
        // scanner is not pushed (seen as two titles on the stack).
        if (!driver.waitUntil([&] { return driver.hasText(QStringLiteral("扫一扫")); }) ||
            !driver.tap(driver.findButton(QStringLiteral("扫一扫"))) ||
            !driver.waitUntil([&] { return driver.navigationTitles().size() == 2; }))
            return nullptr;
        const QImage code = support::qrCodeImage(kSiteCode, 4);
        // The code is centred on (160, 284) in a 320×568 frame, the middle of the scan window.
        camera().deliver(support::cameraFrame({320, 568}, code,
                                              {160 - code.width() / 2, 284 - code.height() / 2}));
        // Polled because the confirmation is presented only after the scan's reply. If it never
        // comes, confirm stays null and the caller's ASSERT fails.
        std::shared_ptr<ScanToLoginVC> confirm;
        driver.waitUntil([&] {
            confirm = std::dynamic_pointer_cast<ScanToLoginVC>(screen->presentedViewController());
            return confirm != nullptr;
        });
        // The tab under the confirmation reloads its list as it reappears: let that load end.
        waitForRows(1);
        driver.settle();
        return confirm;
    }

    // True once nothing is presented over the tab any more, false if the wait runs out.
    bool closed() {
        return driver.waitUntil([&] { return screen->presentedViewController() == nullptr; });
    }
};

TEST_F(DesktopLogin, ScannedCodeGoesToTheServerAndOpensTheConfirmation) {
    const auto confirm = scanTheSiteCode();
    ASSERT_NE(confirm, nullptr);

    // An accepted scan pops the scanner, leaving only the tab on the stack, and stops the camera.
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "the scanner was popped";
    EXPECT_FALSE(camera().isRunning());
    const auto scan = waitForRequest(QStringLiteral("qrLoginScan"));
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->parameter("code"), kSiteCode);
    EXPECT_EQ(confirm->scanCode(), kSiteCode);
    // The confirm button is red (243, 74, 81) with a corner radius of 4.
    EXPECT_EQ(confirm->btn_LoginSure()->backgroundColor(), ui::Color::rgb(243, 74, 81));
    EXPECT_DOUBLE_EQ(confirm->btn_LoginSure()->cornerRadius(), 4);
    EXPECT_TRUE(driver.hasText(QStringLiteral("确认登录")));
}

TEST_F(DesktopLogin, ConfirmingOrRefusingSendsTheCodeAndClosesOnAcceptance) {
    const struct {
        QString button;
        QString action;
    } cases[] = {{QStringLiteral("确认登录"), QStringLiteral("qrLoginOk")},
                 {QStringLiteral("取消登录"), QStringLiteral("qrLoginCancel")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        // The previous case's requests are cleared, so waitForRequest finds this case's action;
        // each action is scripted as accepted before the scan.
        sandbox().clearRequests();
        scriptJson(c.action, {{"code", 1}, {"txt", ""}});
        ASSERT_NE(scanTheSiteCode(), nullptr);

        ASSERT_TRUE(driver.tapText(c.button));

        const auto sent = waitForRequest(c.action);
        ASSERT_TRUE(sent);
        // The body is checked as exact text, so key order counts: action, duid, token, code. duid
        // is read from the request itself, since this test does not set its value.
        EXPECT_EQ(sent->parameterText,
                  QStringLiteral(R"({"action":"%1","duid":"%2","token":"tok-survey","code":"%3"})")
                      .arg(c.action, sent->parameter("duid"), kSiteCode)
                      .toUtf8());
        EXPECT_TRUE(closed());
        EXPECT_FALSE(driver.topAlert().has_value()) << "no message on acceptance";
    }
}

// Closing dismisses the confirmation without sending either answer; settle lets any late request
// arrive before the counts are read.
TEST_F(DesktopLogin, ClosingSendsNothing) {
    ASSERT_NE(scanTheSiteCode(), nullptr);

    ASSERT_TRUE(driver.tapText(QStringLiteral("关闭")));

    EXPECT_TRUE(closed());
    driver.settle();
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("qrLoginOk")), 0);
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("qrLoginCancel")), 0);
}

TEST_F(DesktopLogin, RefusedAnswerShowsTheServersTextAndTheScreenStays) {
    // Code 2 is a refusal whose txt must reach the member.
    scriptJson(QStringLiteral("qrLoginOk"), {{"code", 2}, {"txt", "二维码已失效"}});
    const auto confirm = scanTheSiteCode();
    ASSERT_NE(confirm, nullptr);

    ASSERT_TRUE(driver.tapText(QStringLiteral("确认登录")));

    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("二维码已失效"));
    // The alert shows the server's txt under "警告" with tag 0. Answering it leaves the confirmation
    // up, so tapping again sends a second "qrLoginOk".
    EXPECT_EQ(driver.topAlert()->tag, 0);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    EXPECT_EQ(screen->presentedViewController(), confirm);
    ASSERT_TRUE(driver.tapText(QStringLiteral("确认登录")));
    EXPECT_TRUE(
        driver.waitUntil([&] { return sandbox().requestCount(QStringLiteral("qrLoginOk")) == 2; }));
}

TEST_F(DesktopLogin, LostLogInAlertsThenPresentsTheLogInScreenOverTheConfirmation) {
    // Code −1 on cancel is the lost log-in case.
    scriptJson(QStringLiteral("qrLoginCancel"), {{"code", -1}, {"txt", "登录已失效"}});
    const auto confirm = scanTheSiteCode();
    ASSERT_NE(confirm, nullptr);

    ASSERT_TRUE(driver.tapText(QStringLiteral("取消登录")));

    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("登录已失效"));
    // The lost log-in alert carries tag 99. Once it is answered, the log-in screen is presented
    // over the confirmation itself and the stored token is gone.
    EXPECT_EQ(driver.topAlert()->tag, 99);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    ASSERT_TRUE(driver.waitUntil([&] { return confirm->presentedViewController() != nullptr; }));
    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("登录")});
    EXPECT_EQ(screen->presentedViewController(), confirm);
    EXPECT_FALSE(Config::token().has_value());
}

} // namespace

namespace {

TEST_F(DesktopLogin, ScreenshotsOfTheScannerAndTheConfirmation) {
    scriptJson(QStringLiteral("qrLoginScan"), {{"code", 1}, {"txt", ""}});
    Config::setShowWhichSurvey(QStringLiteral("1"));
    open();
    ASSERT_TRUE(driver.waitUntil([&] { return driver.hasText(QStringLiteral("扫一扫")); }));
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("扫一扫"))));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 2; }));
    // A frame with the code off to the side: the scanner keeps looking.
    const QImage code = support::qrCodeImage(kSiteCode, 3);
    // The code at (10, 10) lies away from the window that starts at (60, 184), so nothing is read
    // and the scanner keeps running.
    camera().deliver(support::cameraFrame({320, 568}, code, {10, 10}));
    driver.settle();
    const QImage scanning = driver.grab();
    // Pixel (160, 300) lies inside the window; (160, 100) lies in the top mask.
    EXPECT_EQ(QColor(scanning.pixel(160, 300)), QColor(Qt::white)) << "the window is clear";
    EXPECT_NE(QColor(scanning.pixel(160, 100)), QColor(Qt::white)) << "the mask is grey";
    ASSERT_FALSE(support::keepScreenshot(driver, QStringLiteral("scanner.png")).isNull());

    // At (110, 234) the code lies in the window, so this frame is read and the confirmation
    // presented.
    camera().deliver(support::cameraFrame({320, 568}, code, {110, 234}));
    ASSERT_TRUE(driver.waitUntil([&] {
        return std::dynamic_pointer_cast<ScanToLoginVC>(screen->presentedViewController()) !=
               nullptr;
    }));
    // The presentation's animation ends at the next turn of the loop.
    driver.waitUntil([&] { return QColor(driver.grab().pixel(60, 382)) == QColor(243, 74, 81); });
    const QImage confirm = driver.grab();
    // Pixel (60, 382) falls on the red confirm button.
    EXPECT_EQ(QColor(confirm.pixel(60, 382)), QColor(243, 74, 81)) << "the red confirm button";
    ASSERT_FALSE(support::keepScreenshot(driver, QStringLiteral("scan-login.png")).isNull());
}

} // namespace
