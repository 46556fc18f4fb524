/*
 * Tests how PMHttpTool::send shows each reply to the member, depending on the Outcomes policy
 * given with it. The sandbox scripts the JSON reply to "save". The fixture wraps every outcome
 * block so it can wait for whichever one runs, then lets the screen settle. Each case checks the
 * alert on top, or that there is none, and after the alert is confirmed it checks what follows: a
 * return to the start page with the token cleared, or a presented controller that the test
 * dismisses. Further tests cover the one-alert-per-log-in policy and the two transport-failure
 * policies.
 */
#include "common/screens/BaseViewController.h"
#include "common/screens/ScreenRoutes.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// An empty subclass gives the tests a BaseViewController of their own to send from.
class FormScreen : public BaseViewController {};

using LoginLost = PMHttpTool::LoginLost;
using TransportFailed = PMHttpTool::TransportFailed;

// A screen's send through the tool, answered by the sandbox: what the member sees of each
// outcome policy.
class SendOutcomes : public SandboxFixture {
protected:
    // A token is set so the sends go as a logged-in member. The start page gets a plain controller
    // with a title of its own, so a return to it shows up in the driver's navigation titles.
    void SetUp() override {
        SandboxFixture::SetUp();
        Config::setToken(QStringLiteral("tok-1"));
        ScreenRoutes::setFirstPageViewControllerMaker([] {
            auto start = std::make_shared<ui::ViewController>();
            start->setTitle(QStringLiteral("起始页"));
            return start;
        });
        screen = std::make_shared<FormScreen>();
        screen->setTitle(QStringLiteral("表单"));
        driver.showInNavigation(screen);
    }

    // Sends "save" and waits until its outcome is in (every block has run).
    void save(PMHttpTool::Outcomes outcomes) {
        // One flag shared by every wrapped block: whichever outcome runs marks the send as done.
        bool done = false;
        const auto mark = [&done] { done = true; };
        // The caller's success block is kept and run before the mark. The other three blocks are
        // replaced outright, so only the policy fields decide what the member sees.
        auto success = outcomes.success;
        outcomes.success = [mark, success](const ServerReply& r) {
            if (success)
                success(r);
            mark();
        };
        outcomes.refused = [mark](const ServerReply&) { mark(); };
        outcomes.onLoginLost = [mark](const ServerReply&) { mark(); };
        outcomes.onTransportFailed = [mark](const ns::HttpError&) { mark(); };
        PMHttpTool::send(screen.get(), PMHttpTool::Road::Overlay,
                         RequestParams::member(QStringLiteral("save")), std::move(outcomes));
        // A failed ASSERT here returns from save only; the calling test goes on and reports it.
        ASSERT_TRUE(driver.waitUntil([&] { return done; }));
        // Settling after the block lets any alert or navigation it started finish before the test
        // looks.
        driver.settle();
    }

    // Collects the label text of every ProgressHUD under the key window, and gives an empty list
    // when there is no key window.
    QStringList notices() const {
        QStringList texts;
        if (ui::Window* window = ui::Window::keyWindow())
            for (const kit::ProgressHUD* hud : window->findChildren<kit::ProgressHUD*>())
                texts << hud->labelText();
        return texts;
    }

    support::ScreenDriver driver;
    std::shared_ptr<FormScreen> screen;
};

// The alert a case expects: its message and its tag.
struct Alert {
    QString message;
    int tag;
};

} // namespace

TEST_F(SendOutcomes, EachPolicyShowsItsAlertOrNothing) {
    struct Case {
        const char* what;
        QJsonObject reply;
        PMHttpTool::Outcomes outcomes;
        std::optional<Alert> alert;
    };
    // Each case pairs a scripted reply with a policy and the alert expected, where nullopt means
    // none. A refusal shows the server's txt when there is one and the refusal text otherwise.
    // Code 1 that `accepts` rejects counts as a refusal. A code that is not a whole number shows a
    // format message instead of the server's success text. Without a refusal text, even code 0
    // shows nothing.
    const Case cases[] = {
        {"log-in lost, the default",
         {{"code", -1}, {"txt", "登录已过期"}},
         {},
         Alert{"登录已过期", 99}},
        {"log-in lost, silent", {{"code", -1}}, {.loginLost = LoginLost::Silent}, std::nullopt},
        {"refusal with its text",
         {{"code", 0}, {"txt", "名额已满"}},
         {.refusal = QStringLiteral("保存失败")},
         Alert{"名额已满", 0}},
        {"refusal without a text",
         {{"code", 3}},
         {.refusal = QStringLiteral("保存失败")},
         Alert{"保存失败", 0}},
        {"code 1 without what the step needs",
         {{"code", 1}, {"txt", "成功"}},
         {.refusal = QStringLiteral("保存失败"),
          .accepts = [](const ServerReply& r) { return r.data.isObject(); }},
         Alert{"保存失败", 0}},
        {"accepted",
         {{"code", 1}, {"data", QJsonObject{}}},
         {.refusal = QStringLiteral("保存失败")},
         std::nullopt},
        {"a code that is no whole number, over the server's success text",
         {{"code", QJsonValue::Null}, {"txt", "兑换成功，请等待审核"}},
         {.refusal = QStringLiteral("保存失败")},
         Alert{"未能读取数据，因为它的格式不正确。", 0}},
        {"no refusal text: every reply is the screen's",
         {{"code", 0}, {"txt", "x"}},
         {},
         std::nullopt},
        // Last: the screen goes.
        {"log-in lost, to the start page",
         {{"code", -1}},
         {.loginLost = LoginLost::AlertThenStartPage},
         Alert{"登录已失效，请重新登录", BaseViewController::StartPageAlertTag}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The token is set again before each case, so every send goes with one whatever the case
        // before did.
        Config::setToken(QStringLiteral("tok-1"));
        scriptJson(QStringLiteral("save"), c.reply);
        save(c.outcomes);
        const auto shown = driver.topAlert();
        // Presence must match before the shown alert's fields are read.
        ASSERT_EQ(shown.has_value(), c.alert.has_value());
        if (!c.alert)
            continue;
        EXPECT_EQ(shown->title, QStringLiteral("警告"));
        EXPECT_EQ(shown->message, c.alert->message);
        EXPECT_EQ(shown->tag, c.alert->tag);
        EXPECT_EQ(shown->buttons, QStringList{QStringLiteral("确认")});
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        // After the start-page alert, the navigation holds only the start page and the token is
        // gone; nothing more is checked.
        if (c.alert->tag == BaseViewController::StartPageAlertTag) {
            EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("起始页")});
            EXPECT_FALSE(Config::token());
            continue;
        }
        // After a log-in failure alert, a controller gets presented on the screen. It is dismissed
        // without animation so the next case starts with the form screen on top.
        if (c.alert->tag == BaseViewController::LoginFailureAlertTag) {
            ASSERT_TRUE(
                driver.waitUntil([&] { return screen->presentedViewController() != nullptr; }));
            screen->dismissViewControllerAnimated(false);
            driver.settle();
        }
    }
}

TEST_F(SendOutcomes, FirstAlertOnlyTellsALostLogInOncePerLogIn) {
    scriptJson(QStringLiteral("save"), {{"code", -1}, {"txt", "登录已过期"}});
    // The first lost log-in under FirstAlertOnly shows an alert.
    save({.loginLost = LoginLost::FirstAlertOnly});
    ASSERT_TRUE(driver.topAlert());
    // The first one stands; the next failures add none.
    save({.loginLost = LoginLost::FirstAlertOnly});
    // A second failure with the same token adds no alert, so exactly one is visible.
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);

    // A new log-in has its own first.
    ui::AlertView::visibleAlerts().front()->dismissWithClickedButtonIndex(0, false);
    driver.settle();
    // After the first alert is dismissed, a new token counts as a new log-in, and its failure
    // shows one alert again.
    Config::setToken(QStringLiteral("tok-2"));
    save({.loginLost = LoginLost::FirstAlertOnly});
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}

TEST_F(SendOutcomes, ATransportFailureIsAnAlertOrTheErrorNotice) {
    // Refused on the way: not the server's content type.
    scriptJson(QStringLiteral("save"), {{"code", 1}}, 200, "application/json");
    // The default transport policy shows the error text in a warning alert and no progress notice.
    save({});
    const auto alert = driver.topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("警告"));
    EXPECT_TRUE(alert->message.contains(QStringLiteral("unacceptable content-type")));
    EXPECT_TRUE(notices().isEmpty());
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();

    // With TransportFailed::Notice the same failure shows one progress notice carrying the error
    // text, and no alert.
    save({.transportFailed = TransportFailed::Notice});
    EXPECT_FALSE(driver.topAlert());
    ASSERT_EQ(notices().size(), 1);
    EXPECT_TRUE(notices().front().contains(QStringLiteral("unacceptable content-type")));
}
