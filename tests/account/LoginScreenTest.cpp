// The password log-in screen driven as a member would, against the sandbox.
#include "LoginFixture.h"

#include "account/RegisterViewController.h"
#include "app/AppScreens.h"
#include "app/PMTabBarController.h"
#include "common/widgets/CommenInputView.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace logintest;

namespace {

// The screen's fields are looked up by these exact placeholder texts, so accountField and
// passwordField follow any change to the screen's placeholders only if these change with them.
const QString kAccountPlaceholder = QStringLiteral("柯梵社账号/手机号码/邮箱");
const QString kPasswordPlaceholder = QStringLiteral("密码");

// A successful log-in reply; the member id is a JSON number, and the stored HostId is expected as
// the text "10001", so the screen turns it into a string before storing it.
const QJsonObject kLoginOk{{"code", 1},
                           {"txt", "登录成功"},
                           {"data", QJsonObject{{"token", "tok-1"},
                                                {"member_id", 10001},
                                                {"valid_mobile", "Y"},
                                                {"valid_email", "N"},
                                                {"nickname", "小明"}}}};
// The member's summary; survey_point, activity_num and bbs_num are JSON numbers here, yet the
// store is expected to hold them as texts ("120", "2"), while grade and survey_num already arrive
// as texts.
const QJsonObject kMyHomeOk{{"code", 1},
                            {"txt", ""},
                            {"data", QJsonObject{{"avatar", "a1.jpg"},
                                                 {"grade", "3"},
                                                 {"survey_point", 120},
                                                 {"survey_num", "4"},
                                                 {"activity_num", 2},
                                                 {"bbs_num", 5},
                                                 {"uid", "u10001"}}}};

// Adds field lookups, a log-in helper and a notice reader to LoginFixture; each test must set
// `login` from presentLogin or pushLogin before calling logIn, which reads that screen's own
// fields.
class LoginScreen : public LoginFixture {
protected:
    ui::TextField* accountField() const { return driver.findTextField(kAccountPlaceholder); }
    ui::TextField* passwordField() const { return driver.findTextField(kPasswordPlaceholder); }

    // Replaces both fields' texts as a member would (the account last, so it keeps the focus),
    // then taps "登录".
    void logIn(const QString& account, const QString& password) {
        // The fields come from the screen's accessors, not from the placeholder lookups, so logIn
        // keeps working when a placeholder changes.
        ui::TextField* a = login->PhoneTextField();
        ui::TextField* p = login->PassWordTextField();
        // Clearing first keeps text from an earlier case of a loop out of this one; an empty
        // argument skips typing, which leaves the field empty for the cases that test an empty
        // entry.
        ASSERT_TRUE(driver.clear(p));
        if (!password.isEmpty()) {
            ASSERT_TRUE(driver.type(p, password));
        }
        ASSERT_TRUE(driver.clear(a));
        if (!account.isEmpty()) {
            ASSERT_TRUE(driver.type(a, account));
        }
        // The button is found by its title, so the tap goes through the same control a member
        // would press.
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
    }

    // The error notice on the window, once shown.
    QString noticeText() const {
        // Stays empty until some window shows a progress notice with text; the wait's own result
        // is dropped, so when no notice appears the caller gets an empty text and its comparison
        // fails with that value.
        QString text;
        driver.waitUntil([&] {
            // Every window is searched, because the notice may sit on a window other than the
            // log-in screen's; a later window's text replaces an earlier one's.
            for (ui::Window* w : ui::Window::windows())
                if (auto* hud = kit::ProgressHUD::HUDForView(w))
                    text = hud->labelText();
            return !text.isEmpty();
        });
        return text;
    }

    // The log-in screen under test; tests reassign it each time they present or push a new one.
    std::shared_ptr<LoginViewController> login;
};

} // namespace

// Local checks run before any request: each refusal shows a "提示" alert with tag 0 and no loading
// overlay, and none reaches the sandbox.
TEST_F(LoginScreen, EachCheckRefusesWithItsAlertAndSendsNothing) {
    login = presentLogin();
    struct Case {
        QString account;
        QString password;
        QString message;
    };
    // Blank and space-only accounts count as missing, so the account check trims before testing
    // for emptiness; a password of "12345" is refused both bare and padded with spaces, so the
    // password check counts after trimming.
    const Case cases[] = {
        {"", "secret12", "请输入手机号码或邮箱"},
        {"   ", "secret12", "请输入手机号码或邮箱"},
        {"abc", "secret12", "账号格式错误"},          // no "@": the mobile rule
        {"1381234567", "secret12", "账号格式错误"},   // ten digits
        {"13812345678@", "secret12", "账号格式错误"}, // "@": the e-mail rule only
        {"13812345678", "12345", "请输入密码"},
        {"13812345678", "  12345  ", "请输入密码"}, // five after trimming
        {"li.lei@example.com", "", "请输入密码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString() + " / " + c.password.toStdString());
        // The same screen serves every case; logIn clears both fields first, so each case starts
        // from exactly its own texts.
        logIn(c.account, c.password);

        const auto alert = driver.topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, QStringLiteral("提示"));
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
        // Tag 0 sets these local alerts apart from the server's refusals, which carry 99 or 299 in
        // the tests below.
        EXPECT_EQ(alert->tag, 0);
        EXPECT_EQ(HUDView::currentOverlay(), nullptr);
        // The alert has the keyboard while it stands; the password field takes it once it goes.
        EXPECT_FALSE(login->PassWordTextField()->isFirstResponder());
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        // Only the password refusal hands the keyboard to the password field once the alert
        // closes; the account refusals leave no field focused.
        EXPECT_EQ(login->PassWordTextField()->isFirstResponder(),
                  c.message == QStringLiteral("请输入密码"));
        // Dropping the focus here stops one case's focused field from reaching into the next
        // case's check.
        login->view()->endEditing(true);
    }
    // The sentinel request is answered only after every request the screen started before it, so a
    // count of zero afterwards means none was sent, not merely none had arrived yet.
    flushRequests();
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("login")), 0);
    EXPECT_TRUE(loginPresented());
}

// Typing and pasting both cut the password at twelve characters, while the account field takes a
// thirty-character address whole.
TEST_F(LoginScreen, PasswordFieldKeepsItsFirstTwelveCharacters) {
    login = presentLogin();
    ui::TextField* password = passwordField();
    ui::TextField* account = accountField();

    // Thirteen letters typed leave the first twelve: the final "m" is dropped.
    ASSERT_TRUE(driver.type(password, QStringLiteral("abcdefghijklm")));
    EXPECT_EQ(password->text(), QStringLiteral("abcdefghijkl"));
    ASSERT_TRUE(driver.clear(password));
    // Twenty characters pasted in one go are cut the same way, to "0123456789ab".
    ASSERT_TRUE(driver.paste(password, QStringLiteral("0123456789abcdefghij")));
    EXPECT_EQ(password->text(), QStringLiteral("0123456789ab"));
    ASSERT_TRUE(driver.paste(account, QStringLiteral("a.rather.long.name@example.com")));
    EXPECT_EQ(account->text(), QStringLiteral("a.rather.long.name@example.com"));
    EXPECT_TRUE(password->isSecureTextEntry());
}

TEST_F(LoginScreen, LogInSendsTheFieldsAsTypedStoresTheKeysInOrderAndClosesBeforeMyHome) {
    scriptJson(QStringLiteral("login"), kLoginOk);
    scriptJson(QStringLiteral("myHome"), kMyHomeOk);
    // Every write of these keys is appended to the same log the tracker writes "addUser:<id>"
    // into, so the expectation below checks one combined order of store writes and tracker calls.
    watchWrites({keys::LoginRecord, keys::token, keys::HostId, keys::valid_mobile,
                 keys::valid_email, keys::nickName, keys::AvailableAccount, keys::email,
                 keys::phoneNum, keys::isLogin, keys::hostAvatar, keys::grade, keys::survey_point,
                 keys::survey_num, keys::activity_num, keys::bbs_num, keys::survey_pc_num,
                 keys::uid});
    // Stays empty if hostAvatar is never written, so that case fails differently from a screen
    // that was still presented when the summary arrived.
    std::optional<bool> closedWhenMyHomeArrived;
    // hostAvatar is written from the "myHome" reply, so this observer records whether the log-in
    // screen had already closed when the summary arrived.
    defaults().addObserver(&observerContext, keys::hostAvatar, [&](const auto&, const auto&) {
        closedWhenMyHomeArrived = !loginPresented();
    });
    login = presentLogin();
    // Full-width spaces around both texts: the checks trim them, the request and the store
    // keep them (ASCII spaces would be dropped by the sealing's compact text).
    const QString account = QStringLiteral("\u300013812345678\u3000");
    const QString password = QStringLiteral("\u3000abc123");

    logIn(account, password);
    // The overlay is checked right after the tap, before any reply, so it must appear as soon as
    // the request starts.
    ASSERT_NE(HUDView::currentOverlay(), nullptr);
    EXPECT_EQ(HUDView::currentOverlay()->statusArryM().first(), QStringLiteral("登录中"));

    const auto sent = waitForRequest(QStringLiteral("login"));
    ASSERT_TRUE(sent);
    // The log-in request carries its parameters in this fixed order; duid is a 32-character device
    // id that the "myHome" request below repeats.
    EXPECT_EQ(parameterOrder(*sent), (QStringList{"action", "duid", "account", "password"}));
    EXPECT_EQ(sent->parameter("action"), QStringLiteral("login"));
    EXPECT_EQ(sent->parameter("duid").size(), 32);
    EXPECT_EQ(sent->parameter("account"), account);
    EXPECT_EQ(sent->parameter("password"), password);
    // Only the log-in request carries a "v=" query; the summary request is expected at "/do.php"
    // with no query at all.
    EXPECT_TRUE(sent->url.query().startsWith(u"v="));

    const auto home = waitForRequest(QStringLiteral("myHome"));
    ASSERT_TRUE(home);
    EXPECT_EQ(parameterOrder(*home), (QStringList{"action", "duid", "token"}));
    EXPECT_EQ(home->parameter("token"), QStringLiteral("tok-1"));
    EXPECT_EQ(home->parameter("duid"), sent->parameter("duid"));
    EXPECT_EQ(home->url.path(), QStringLiteral("/do.php"));
    EXPECT_TRUE(home->url.query().isEmpty());

    // activity_num comes from the summary, so once it is stored the "myHome" reply has arrived and
    // the write log can be checked.
    ASSERT_TRUE(driver.waitUntil([&] { return stored(keys::activity_num).has_value(); }));
    EXPECT_EQ(closedWhenMyHomeArrived, true);
    // The tracker learns the member id first, then the account keys, the reply's data, the log-in
    // record and the logged-in flag, and last the summary's keys in the order they appear here.
    EXPECT_EQ(writes->entries,
              (QStringList{"addUser:10001", keys::AvailableAccount, keys::phoneNum, keys::token,
                           keys::HostId, keys::valid_mobile, keys::valid_email, keys::nickName,
                           keys::LoginRecord, keys::isLogin, keys::hostAvatar, keys::grade,
                           keys::survey_point, keys::survey_num, keys::activity_num, keys::bbs_num,
                           keys::survey_pc_num, keys::uid}));
    // The member's public id comes from this log-in's own summary.
    EXPECT_EQ(stored(keys::uid), QStringLiteral("u10001"));
    // An account without "@" is recorded as a phone-number log-in; the e-mail test below expects
    // "loginEmail" instead.
    EXPECT_EQ(Config::loginRecord(), QStringLiteral("loginPhoneNum"));
    EXPECT_EQ(stored(keys::token), QStringLiteral("tok-1"));
    EXPECT_EQ(stored(keys::HostId), QStringLiteral("10001"));
    EXPECT_EQ(stored(keys::valid_mobile), QStringLiteral("Y"));
    EXPECT_EQ(stored(keys::valid_email), QStringLiteral("N"));
    EXPECT_EQ(stored(keys::nickName), QStringLiteral("小明"));
    // The account is stored exactly as typed, full-width spaces included, under both keys.
    EXPECT_EQ(stored(keys::AvailableAccount), account);
    EXPECT_EQ(stored(keys::phoneNum), account);
    EXPECT_EQ(stored(keys::isLogin), QStringLiteral("Login"));
    EXPECT_EQ(stored(keys::hostAvatar), QStringLiteral("a1.jpg"));
    EXPECT_EQ(stored(keys::grade), QStringLiteral("3"));
    EXPECT_EQ(stored(keys::survey_point), QStringLiteral("120"));
    EXPECT_EQ(stored(keys::survey_num), QStringLiteral("4"));
    EXPECT_EQ(stored(keys::activity_num), QStringLiteral("2"));
    EXPECT_FALSE(driver.topAlert());
    EXPECT_EQ(HUDView::currentOverlay(), nullptr);

    // The next opening offers the same account.
    login = presentLogin();
    // A freshly presented screen fills its account field from the account the last log-in stored.
    EXPECT_EQ(login->PhoneTextField()->text(), account);
}

TEST_F(LoginScreen, AccountWithAtIsAnEmailAndStoredUnderEmail) {
    scriptJson(QStringLiteral("login"), kLoginOk);
    scriptJson(QStringLiteral("myHome"), kMyHomeOk);
    login = presentLogin();

    logIn(QStringLiteral("li.lei@example.com"), QStringLiteral("secret12"));

    ASSERT_TRUE(driver.waitUntil([&] { return stored(keys::activity_num).has_value(); }));
    EXPECT_EQ(Config::loginRecord(), QStringLiteral("loginEmail"));
    EXPECT_EQ(stored(keys::email), QStringLiteral("li.lei@example.com"));
    // An e-mail log-in writes the email key and leaves phoneNum unwritten.
    EXPECT_FALSE(stored(keys::phoneNum));
}

// A refused log-in shows the reply's own text under "警告"; code -1 gives the alert tag 99 and code
// 0 gives tag 0, and in both cases the button only closes the alert.
TEST_F(LoginScreen, RefusedLogInShowsTheRepliesTextAndItsButtonOnlyCloses) {
    struct Case {
        int code;
        QString txt;
        int tag;
    };
    const Case cases[] = {{-1, "该账号已在其他设备登录", 99}, {0, "账号或密码错误", 0}};
    login = presentLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Cleared per case so the "myHome" count below covers only this case's log-in.
        sandbox().clearRequests();
        scriptJson(QStringLiteral("login"), {{"code", c.code}, {"txt", c.txt}});

        logIn(QStringLiteral("13812345678"), QStringLiteral("secret12"));

        ASSERT_TRUE(driver.waitForAlert());
        const auto alert = driver.topAlert();
        EXPECT_EQ(alert->title, QStringLiteral("警告"));
        EXPECT_EQ(alert->message, c.txt);
        EXPECT_EQ(alert->buttons, QStringList{QStringLiteral("确认")});
        EXPECT_EQ(alert->tag, c.tag);
        EXPECT_EQ(HUDView::currentOverlay(), nullptr);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();

        // No second log-in screen opens over this one, and nothing was stored.
        EXPECT_EQ(login->presentedViewController(), nullptr);
        EXPECT_TRUE(loginPresented());
        EXPECT_FALSE(stored(keys::token));
        EXPECT_FALSE(stored(keys::AvailableAccount));
        // No summary is asked for after a refusal.
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("myHome")), 0);
    }
}

// A 500 status turns into a progress notice instead of an alert, whatever the body says: the
// body's code 1 is ignored and nothing is stored.
TEST_F(LoginScreen, TransportFailureShowsTheErrorNoticeAndTheScreenStays) {
    scriptJson(QStringLiteral("login"), {{"code", 1}}, 500);
    login = presentLogin();

    logIn(QStringLiteral("13812345678"), QStringLiteral("secret12"));

    EXPECT_EQ(noticeText(), QStringLiteral("Request failed: internal server error (500)"));
    EXPECT_EQ(HUDView::currentOverlay(), nullptr);
    EXPECT_FALSE(driver.topAlert());
    EXPECT_FALSE(stored(keys::token));
    EXPECT_TRUE(loginPresented());
}

// When the summary fails after a successful log-in, the member stays logged in with the new token
// while the earlier summary values remain; a code of -1 gives the alert tag 299.
TEST_F(LoginScreen, FailedMyHomeLeavesTheMemberLoggedInWithTheOldSummary) {
    struct Case {
        QString name;
        QJsonObject reply;
        int status;
        QString message;
        int tag;
    };
    const Case cases[] = {
        {"transport", {{"code", 1}}, 500, "Request failed: internal server error (500)", 0},
        {"code -1", {{"code", -1}, {"txt", "登录已失效"}}, 200, "登录已失效", 299},
        {"code 0", {{"code", 0}, {"txt", "服务器繁忙"}}, 200, "服务器繁忙", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Older values are set first so the test can tell values that were left alone from values
        // that were overwritten.
        defaults().setObject(QStringLiteral("old.jpg"), keys::hostAvatar);
        defaults().setObject(QStringLiteral("1"), keys::grade);
        scriptJson(QStringLiteral("login"), kLoginOk);
        scriptJson(QStringLiteral("myHome"), c.reply, c.status);
        // presentLogin makes a new host each case, so loginPresented tests this case's host only.
        login = presentLogin();

        logIn(QStringLiteral("13812345678"), QStringLiteral("secret12"));

        ASSERT_TRUE(driver.waitForAlert());
        const auto alert = driver.topAlert();
        EXPECT_EQ(alert->title, QStringLiteral("警告"));
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->tag, c.tag);
        EXPECT_FALSE(loginPresented());
        EXPECT_EQ(stored(keys::token), QStringLiteral("tok-1"));
        EXPECT_EQ(stored(keys::isLogin), QStringLiteral("Login"));
        EXPECT_EQ(stored(keys::hostAvatar), QStringLiteral("old.jpg"));
        EXPECT_EQ(stored(keys::grade), QStringLiteral("1"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        // Once the alert closes only the host remains on the navigation stack: the log-in screen
        // had already closed before the summary failed.
        EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("首页")});
    }
}

// A presented log-in screen is closed by dismissal and a pushed one by popping, so each way leaves
// only "首页".
TEST_F(LoginScreen, BackButtonClosesTheScreenTheWayItWasOpened) {
    login = presentLogin();
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
    driver.settle();
    EXPECT_FALSE(loginPresented());

    login = pushLogin();
    EXPECT_EQ(driver.navigationTitles(),
              (QStringList{QStringLiteral("首页"), QStringLiteral("直接登录")}));
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
    driver.settle();
    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("首页")});
}

TEST_F(LoginScreen, LinksOpenTheSmsCodeScreenForSignUpOrAForgottenPassword) {
    struct Case {
        QString link;
        QString title;
        bool forgotten;
    };
    const Case cases[] = {{"马上注册", "注册", false}, {"忘记密码？", "忘记密码", true}};
    login = presentLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        // The account field is given focus first so the test can check that following a link takes
        // the focus away.
        ASSERT_TRUE(driver.type(login->PhoneTextField(), QStringLiteral("1")));

        ASSERT_TRUE(driver.tap(driver.findButton(c.link)));
        driver.settle();

        EXPECT_EQ(driver.navigationTitles(), (QStringList{QStringLiteral("登录"), c.title}));
        auto screen = std::dynamic_pointer_cast<RegisterViewController>(driver.topController());
        ASSERT_TRUE(screen);
        // Screens opened from these links are not the root of a sign-up; the one the route factory
        // makes below is.
        EXPECT_FALSE(screen->IsRootVC);
        EXPECT_EQ(screen->IsForgerPW, c.forgotten);
        EXPECT_FALSE(login->PhoneTextField()->isFirstResponder());
        ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
        driver.settle();
    }
}

TEST_F(LoginScreen, LayoutPlacesTheFormAndThePlatformButtons) {
    login = presentLogin();
    auto frameOf = [](const ui::View* v) { return v ? v->frame() : ui::Rect{}; };
    auto rows = driver.findAll<CommenInputView>();
    ASSERT_EQ(rows.size(), 2u);
    // Sorting by height puts the account row first, whatever order findAll returns the rows in.
    std::sort(rows.begin(), rows.end(),
              [](const auto* a, const auto* b) { return a->frame().y() < b->frame().y(); });
    struct Case {
        const char* what;
        ui::Rect frame;
        ui::Rect expected;
    };
    const Case cases[] = {
        {"account row", frameOf(rows[0]), {0, 15, 320, 55}},
        {"password row", frameOf(rows[1]), {0, 85, 320, 55}},
        {"hint",
         frameOf(driver.findLabel(QStringLiteral("柯梵社会员账户可以直接登录"))),
         {0, 150, 320, 15}},
        {"sign-up", frameOf(driver.findButton(QStringLiteral("马上注册"))), {15, 245, 110, 30}},
        {"forgotten", frameOf(driver.findButton(QStringLiteral("忘记密码？"))), {240, 245, 70, 30}},
        {"QQ", frameOf(driver.findByObjectName(QStringLiteral("qqButton"))), {70, 35, 40, 39}},
        {"WeChat",
         frameOf(driver.findByObjectName(QStringLiteral("weChatButton"))),
         {140, 35, 40, 39}},
        {"Weibo",
         frameOf(driver.findByObjectName(QStringLiteral("sinaButton"))),
         {210, 35, 40, 39}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.what;
    EXPECT_EQ(frameOf(driver.findButton(QStringLiteral("登录"))), (ui::Rect{15, 175, 290, 55}));
    // The platform buttons' frames are relative to this panel, so the panel's own frame places
    // them on the screen.
    ui::View* panel = driver.findByObjectName(QStringLiteral("qqButton"))->superview();
    EXPECT_EQ(panel->frame(), (ui::Rect{0, 384, 320, 120}));
    EXPECT_TRUE(driver.hasText(QStringLiteral("第三方登录方式")));
    for (const char* name : {"qqButton", "weChatButton", "sinaButton"}) {
        auto* button =
            qobject_cast<ui::Button*>(driver.findByObjectName(QString::fromLatin1(name)));
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->currentBackgroundImage().isNull()) << name;
        EXPECT_TRUE(button->isVisibleInWindow()) << name;
    }
}

TEST_F(LoginScreen, StartUpRegistersThisScreenForTheLogInGateAndSignUp) {
    // Registering the app's screens is what lets the host's log-in gate and the route factory
    // build these screens.
    AppScreens::registerAll();
    host = std::make_shared<HostScreen>();
    driver.showInNavigation(host);

    host->presenLoginViewController();
    driver.settle();
    auto* nav = dynamic_cast<ui::NavigationController*>(host->presentedViewController().get());
    ASSERT_TRUE(nav);
    auto screen = std::dynamic_pointer_cast<LoginViewController>(nav->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("登录"));
    EXPECT_TRUE(driver.hasText(kAccountPlaceholder));

    auto registration = std::dynamic_pointer_cast<RegisterViewController>(
        ScreenRoutes::makeRegisterViewController());
    ASSERT_TRUE(registration);
    EXPECT_TRUE(registration->IsRootVC);
    EXPECT_FALSE(registration->IsForgerPW);
}

// The expected values are read from the same demo files that are served, so edits to the demo data
// keep the test passing.
TEST_F(LoginScreen, DemoAccountLogsInWithTheDemoReplies) {
    // As `scripts/run` plays it: the account and password sandbox/README.md gives.
    scriptJson(QStringLiteral("login"), demoReply(QStringLiteral("login")));
    scriptJson(QStringLiteral("myHome"), demoReply(QStringLiteral("myHome")));
    login = presentLogin();

    logIn(QStringLiteral("13800138000"), QStringLiteral("demo1234"));

    ASSERT_TRUE(driver.waitUntil([&] { return stored(keys::activity_num).has_value(); }));
    EXPECT_FALSE(loginPresented());
    EXPECT_FALSE(driver.topAlert());
    const QJsonObject data = demoReply(QStringLiteral("login")).value("data").toObject();
    EXPECT_EQ(stored(keys::token), data.value("token").toString());
    EXPECT_EQ(stored(keys::nickName), data.value("nickname").toString());
    const QJsonObject home = demoReply(QStringLiteral("myHome")).value("data").toObject();
    EXPECT_EQ(stored(keys::survey_point), home.value("survey_point").toString());
}

// A log-in on the pushed screen replaces the window's root with a new tab shell, not just popping
// back to the host.
TEST_F(LoginScreen, ALogInOnTheScreenTheStartPagePushedEndsOnANewTabShell) {
    scriptJson(QStringLiteral("login"), demoReply(QStringLiteral("login")));
    scriptJson(QStringLiteral("myHome"), demoReply(QStringLiteral("myHome")));
    login = pushLogin();

    logIn(QStringLiteral("13800138000"), QStringLiteral("demo1234"));

    ASSERT_TRUE(driver.waitUntil([&] {
        return std::dynamic_pointer_cast<PMTabBarController>(
                   driver.window()->rootViewController()) != nullptr;
    }));
    EXPECT_TRUE(stored(keys::token).has_value());
    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("朗卡")});
    // The log-in's own "myHome" outlives the screen; it has its answer before the test ends.
    EXPECT_TRUE(driver.waitUntil([&] { return stored(keys::activity_num).has_value(); }));
}

// A success code whose data is missing, null, an array or an object without a token counts as a
// failed log-in: it shows "登录失败", stores nothing and asks for no summary.
TEST_F(LoginScreen, SuccessWithoutTheMembersDataIsARefusedLogIn) {
    const QJsonValue shapes[] = {QJsonValue(QJsonValue::Undefined), QJsonValue(), QJsonArray{1},
                                 QJsonObject{{"member_id", "7"}}};
    login = presentLogin();
    for (const QJsonValue& data : shapes) {
        // The shape is wrapped in an array because a bare JSON value cannot stand alone as a
        // document.
        SCOPED_TRACE(QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact).toStdString());
        QJsonObject body{{"code", 1}, {"txt", "登录成功"}};
        // The undefined shape leaves out the "data" key entirely rather than setting it.
        if (!data.isUndefined())
            body.insert("data", data);
        scriptJson(QStringLiteral("login"), body);

        logIn(QStringLiteral("13812345678"), QStringLiteral("secret12"));

        // Not the success's own text: the alert says what failed.
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        EXPECT_EQ(driver.topAlert()->message, QStringLiteral("登录失败"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        EXPECT_TRUE(loginPresented());
        EXPECT_FALSE(stored(keys::isLogin));
        EXPECT_FALSE(stored(keys::token));
        EXPECT_FALSE(stored(keys::AvailableAccount));
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("myHome")), 0);
    }
}
