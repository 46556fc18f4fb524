// The sign-up chain and the password reset driven end to end against the sandbox's code
// service and object store: from the start page, from the log-in screen, and the reset.
#include "SignUpFixture.h"

#include "account/RegisterNickNameVC.h"
#include "account/RegisterPasswordVC.h"
#include "account/RegisterViewController.h"
#include "account/RequestPhoneAuthVC.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Sandbox.h"

#include <QDirIterator>
#include <QImage>
#include <gtest/gtest.h>

using namespace signuptest;

namespace {

// Eight characters, inside the 6 to 12 range the password steps accept.
const QString kPassword = QStringLiteral("secret12");

// Every log line of the process while it lives.
class LogCapture {
public:
    // Clears what an earlier capture collected and installs the handler, keeping the previous
    // handler so the destructor can restore it.
    LogCapture() {
        lines().clear();
        previous() = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(previous()); }
    static QStringList& lines() {
        static QStringList all;
        return all;
    }

private:
    // A function-local static, so the static handle() can reach the handler it must forward to.
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    // Records the category, a space and the text, then forwards to the previous handler so normal
    // log output goes on.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        lines() << QString::fromUtf8(context.category ? context.category : "") + u' ' + text;
        if (previous())
            previous()(type, context, text);
    }
};

// The bytes of every file under the data root: the settings file among them.
QByteArray everythingStored() {
    // Walks every file under the sandbox home recursively and concatenates their bytes; files that
    // fail to open are skipped.
    QByteArray all;
    QDirIterator it(ns::Sandbox::homeDirectory(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

class SignUpChain : public SignUpFixture {};

} // namespace

TEST_F(SignUpChain, FromTheStartPageToTheTabShell) {
    LogCapture log;
    // A social log-in record left behind; after sign-up the log-in record must read
    // "loginPhoneNum" instead.
    defaults().setObject(QStringLiteral("loginBySNS"), keys::LoginRecord); // an earlier member's
    showStartPage();

    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("注册"))));
    auto phoneAuth = waitForTop<RequestPhoneAuthVC>();
    ASSERT_TRUE(phoneAuth);
    // The start page has an empty title, so the stack's titles are an empty string followed by
    // "注册".
    EXPECT_EQ(driver.navigationTitles(), (QStringList{QString(), QStringLiteral("注册")}));
    // The fixture's random source makes the first drawn picture code equal kPictureCode.
    EXPECT_EQ(phoneAuth->codeView1()->changeString(), kPictureCode);

    // The picture code typed in another letter case lets the number ask for its code.
    ASSERT_TRUE(driver.type(phoneAuth->phoneNummberTextfield(), kNumber));
    ASSERT_TRUE(driver.type(phoneAuth->pictureNummberCheckTextfiled(), kPictureCode.toUpper()));
    ASSERT_TRUE(driver.tap(phoneAuth->view()));
    ASSERT_TRUE(driver.tap(phoneAuth->btn_NextStep()));

    const auto sendCode = waitForRequest(QStringLiteral("sendCode"));
    ASSERT_TRUE(sendCode);
    // Nobody is logged in yet, so the token parameter is sent and is empty.
    EXPECT_EQ(logintest::parameterOrder(*sendCode),
              (QStringList{"action", "duid", "mobile", "method", "token"}));
    EXPECT_EQ(sendCode->parameter("mobile"), kNumber);
    EXPECT_EQ(sendCode->parameter("method"), QStringLiteral("signup"));
    EXPECT_EQ(sendCode->parameter("token"), QString());
    auto codeStep = waitForTop<RegisterViewController>();
    ASSERT_TRUE(codeStep);
    EXPECT_EQ(codeStep->title(), QStringLiteral("注册账号"));
    // The code service keeps the last code sent to each number; the sign-up code has six
    // characters.
    const QString code = codes->lastCode(kNumber);
    ASSERT_EQ(code.size(), 6);

    // The code is already sent: typing it opens the next step although this screen sent nothing.
    typeCodeAndGoOn(kNumber);
    auto passwordStep = waitForTop<RegisterPasswordVC>();
    ASSERT_TRUE(passwordStep);
    EXPECT_EQ(passwordStep->title(), QStringLiteral("注册"));
    typePasswordAndSend(kPassword);

    const auto signup = waitForRequest(QStringLiteral("signup"));
    ASSERT_TRUE(signup);
    EXPECT_EQ(logintest::parameterOrder(*signup),
              (QStringList{"action", "duid", "mobile", "code", "password"}));
    EXPECT_EQ(signup->parameter("mobile"), kNumber);
    EXPECT_EQ(signup->parameter("code"), code);
    EXPECT_EQ(signup->parameter("password"), kPassword);
    auto nickStep = waitForTop<RegisterNickNameVC>();
    ASSERT_TRUE(nickStep);
    // The signup answer stores the token and host id right away, before the nickname step is
    // finished.
    EXPECT_EQ(stored(keys::token), QStringLiteral("demo-token"));
    EXPECT_EQ(stored(keys::HostId), QStringLiteral("10002"));
    EXPECT_EQ(Config::loginRecord(), QStringLiteral("loginPhoneNum"));

    // The picked picture is stored, then named, then shown on the button.
    pickAvatar(50);
    // The picture goes to the object store before the alert appears, so this wait gets a longer
    // limit.
    ASSERT_TRUE(driver.waitForAlert(10000));
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("更新头像成功"));
    EXPECT_EQ(driver.topAlert()->tag, RegisterNickNameVC::AvatarUpdatedAlertTag);
    const auto update = sandbox().requestsFor(QStringLiteral("updateAvatar"));
    ASSERT_EQ(update.size(), 1);
    EXPECT_EQ(update.first().parameter("token"), QStringLiteral("demo-token"));
    // The object store holds exactly one object, named by the fixed prefix plus the avatar name
    // sent in updateAvatar.
    EXPECT_EQ(objects->objectNames(),
              QStringList{"korvane/avatar/" + update.first().parameter("avatar")});
    EXPECT_FALSE(nickStep->AvatarBtn()->currentImage().isNull());
    // Once the update is done, the upload notice view is gone from the nickname step.
    EXPECT_EQ(nickStep->view()->viewWithTag(RegisterNickNameVC::UploadNoticeTag), nullptr);
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    ASSERT_TRUE(driver.type(nickStep->nickNameTextfield(), QStringLiteral(" 小明")));
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("完成注册"))));

    const auto nickname = waitForRequest(QStringLiteral("updateNickname"));
    ASSERT_TRUE(nickname);
    EXPECT_EQ(logintest::parameterOrder(*nickname),
              (QStringList{"action", "duid", "token", "nickname"}));
    // The nickname reaches the server as typed, blanks included, as the device keeps it.
    EXPECT_EQ(nickname->parameter("nickname"), QStringLiteral(" 小明"));
    ASSERT_TRUE(driver.waitUntil([&] { return tabShellIsRoot(); }));
    EXPECT_EQ(stored(keys::nickName), QStringLiteral(" 小明"));
    EXPECT_EQ(stored(keys::phoneNum), kNumber);
    EXPECT_TRUE(defaults().dataForKey(keys::headerImage).has_value());
    for (const auto& r : sandbox().requests())
        EXPECT_NE(r.method, QByteArray("DELETE")) << "nothing of an earlier member is deleted";

    // The code never reached the settings file or a log line.
    defaults().synchronize();
    defaults().waitForWrites();
    EXPECT_FALSE(stored(keys::DuanXin));
    EXPECT_FALSE(everythingStored().contains(code.toUtf8()));
    // Without at least one captured line, the loop below would check nothing.
    EXPECT_FALSE(LogCapture::lines().isEmpty());
    for (const QString& line : LogCapture::lines())
        EXPECT_FALSE(line.contains(code)) << line.toStdString();
}

// Here the code step has its own send button, so requestCode asks for the code before it is typed.
TEST_F(SignUpChain, FromTheLogInScreenClosesTheLogInNavigation) {
    presentLogin();

    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("马上注册"))));
    auto codeStep = waitForTop<RegisterViewController>();
    ASSERT_TRUE(codeStep);
    EXPECT_EQ(codeStep->title(), QStringLiteral("注册"));
    requestCode(kNumber);
    typeCodeAndGoOn(kNumber);
    ASSERT_TRUE(waitForTop<RegisterPasswordVC>());
    typePasswordAndSend(kPassword);
    auto nickStep = waitForTop<RegisterNickNameVC>();
    ASSERT_TRUE(nickStep);

    ASSERT_TRUE(driver.type(nickStep->nickNameTextfield(), QStringLiteral("小红")));
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("完成注册"))));

    ASSERT_TRUE(driver.waitUntil([&] { return !loginPresented(); }));
    EXPECT_EQ(stored(keys::nickName), QStringLiteral("小红"));
    // No picture was picked, so neither the stored header image nor an updateAvatar request may
    // exist.
    EXPECT_FALSE(defaults().dataForKey(keys::headerImage)) << "no picture was picked";
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 0);
    EXPECT_EQ(sandbox().requestsFor(QStringLiteral("sendCode")).first().parameter("method"),
              QStringLiteral("signup"));
}

TEST_F(SignUpChain, ResetFromTheLogInScreenLogsInWithTheNewPassword) {
    struct Case {
        const char* what;
        bool presented; // presented by the log-in gate, or pushed by the start page
    };
    // The reset runs twice: from a log-in screen the gate presents, and from one pushed by the
    // start page.
    for (const Case c : {Case{"presented log-in", true}, Case{"log-in on the start page", false}}) {
        SCOPED_TRACE(c.what);
        // Dropping the token makes each run start logged out, even after the first run has logged
        // in.
        defaults().removeObjectForKey(keys::token);
        if (c.presented) {
            presentLogin();
        } else {
            showStartPage();
            ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
            ASSERT_TRUE(waitForTop<LoginViewController>());
        }

        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("忘记密码？"))));
        auto codeStep = waitForTop<RegisterViewController>();
        ASSERT_TRUE(codeStep);
        EXPECT_EQ(codeStep->title(), QStringLiteral("忘记密码"));
        requestCode(kNumber);
        // The reset asks for its code with method "forget", not "signup".
        EXPECT_EQ(sandbox().requestsFor(QStringLiteral("sendCode")).last().parameter("method"),
                  QStringLiteral("forget"));
        typeCodeAndGoOn(kNumber);
        auto passwordStep = waitForTop<RegisterPasswordVC>();
        ASSERT_TRUE(passwordStep);
        EXPECT_EQ(passwordStep->title(), QStringLiteral("输入新密码"));
        typePasswordAndSend(kPassword);

        const auto reset = waitForRequest(QStringLiteral("resetPassword"));
        ASSERT_TRUE(reset);
        EXPECT_EQ(reset->parameter("mobile"), kNumber);
        EXPECT_EQ(reset->parameter("password"), kPassword);
        // A presented log-in closes when the reset succeeds; the start-page route ends with the
        // tab shell as the window's root instead.
        if (c.presented)
            ASSERT_TRUE(driver.waitUntil([&] { return !loginPresented(); }));
        else
            ASSERT_TRUE(driver.waitUntil([&] { return tabShellIsRoot(); }));
        EXPECT_EQ(stored(keys::token), QStringLiteral("demo-token"));
        EXPECT_EQ(Config::loginRecord(), QStringLiteral("loginPhoneNum"));
        // The reset logs in through resetPassword alone and never sends a signup request.
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("signup")), 0);
        // Clearing the recorded requests stops the next run's request checks from finding this
        // run's sendCode and resetPassword.
        sandbox().clearRequests();
    }
}
