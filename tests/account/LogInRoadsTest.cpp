// Every road that logs a member in leaves the same member on the screens. The roads are every
// place that stores a new log-in token: the password log-in ("login"), a platform account on
// the log-in screen and on the start page ("snsCallback"), the sign-up ("signup") and the
// password reset ("resetPassword"). Each log-in reply below carries only what that road's reply
// must (token and member id; the sign-up and the reset as the code service answers them):
// what the member sees afterwards comes from the member's own summary, whichever road it was.
#include "SignUpFixture.h"

#include "account/RegisterNickNameVC.h"
#include "account/RegisterPasswordVC.h"
#include "account/RegisterViewController.h"
#include "app/PMTabBarController.h"
#include "app/SCTabBar.h"
#include "app/SCTabBarButton.h"
#include "net/UserDefaultsKeys.h"
#include "platform/ui/Label.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

using namespace signuptest;

namespace {

const QString kNickname = QStringLiteral("乙会员");
// The member's summary: its name and avatar, 250 coins, 3 tasks and 5 topics waiting.
QJsonObject summaryWith(const QString& avatar) {
    return {{"member_id", "8002"},  {"nickname", kNickname}, {"avatar", avatar},
            {"grade", "1"},         {"survey_point", "250"}, {"survey_num", "0"},
            {"survey_pc_num", "0"}, {"activity_num", "3"},   {"bbs_num", "5"},
            {"news_num", "0"},      {"uid", "uB-8842"}};
}

QJsonObject ok(const QJsonObject& data) {
    return {{"code", 1}, {"txt", ""}, {"data", data}};
}

class LogInRoads : public SignUpFixture {
protected:
    void SetUp() override {
        SignUpFixture::SetUp();
        scriptJson(QStringLiteral("login"), ok({{"token", "tok-B"}, {"member_id", "8002"}}));
        scriptJson(QStringLiteral("snsCallback"),
                   ok({{"token", "tok-B"}, {"member_id", "8002"}, {"avatar", "platform.jpg"}}));
        svc::PlatformLoginResponse qq;
        qq.outcome = svc::PlatformLoginResponse::Outcome::Success;
        qq.account = {QStringLiteral("qq-B-user"), QStringLiteral("qq-B-token"), kNickname,
                      QString()};
        social->scriptLogin(QStringLiteral("qq"), qq);
        social->setInstalled(svc::SocialClient::App::QQ, true);
        serveAvatarPictures();
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        driver.settle();
        SignUpFixture::TearDown();
    }

    PMTabBarController* shell() const {
        auto* window = ui::Window::keyWindow();
        return window ? dynamic_cast<PMTabBarController*>(window->rootViewController().get())
                      : nullptr;
    }
    // The tab shell stands alone in the window with nothing loading.
    bool shellInFront() const { return shell() && !shell()->presentedViewController(); }
    bool chooseTab(int index) {
        return driver.waitUntil([&] {
            return shellInFront() && driver.tap(shell()->customTabBar()->buttons().at(index));
        });
    }
    // The log-in screen, presented by the gate of the "我的" tab.
    void openLogIn() {
        driver.setRoot(std::make_shared<PMTabBarController>());
        ASSERT_TRUE(chooseTab(PMTabBarController::Me));
        ASSERT_TRUE(waitForTop<LoginViewController>());
    }
    // The SMS-code chain from the log-in screen's link, down to the password step sent.
    void codeChain(const QString& link) {
        ASSERT_TRUE(driver.tap(driver.findButton(link)));
        ASSERT_TRUE(waitForTop<RegisterViewController>());
        requestCode(kNumber);
        typeCodeAndGoOn(kNumber);
        ASSERT_TRUE(waitForTop<RegisterPasswordVC>());
        typePasswordAndSend(QStringLiteral("secret12"));
    }

    // The badges the home page shows: each shown count's text.
    QStringList shownBadges() {
        QStringList shown;
        for (ui::Button* badge : driver.findAll<ui::Button>())
            if (badge->objectName() == QStringLiteral("countBadge") && !badge->isHidden())
                shown << badge->currentTitle();
        shown.sort();
        return shown;
    }
    QString balance() {
        auto* label = qobject_cast<ui::Label*>(driver.findByObjectName(QStringLiteral("numLabel")));
        return label ? label->text() : QString();
    }
};

} // namespace

TEST_F(LogInRoads, EveryRoadLeavesTheMembersBalanceBadgesNicknameAndAvatarOnTheScreens) {
    struct Road {
        const char* name;
        std::function<void()> logIn;
    };
    const Road roads[] = {
        {"password",
         [this] {
             ASSERT_NO_FATAL_FAILURE(openLogIn());
             auto login = top<LoginViewController>();
             ASSERT_TRUE(driver.type(login->PhoneTextField(), QStringLiteral("13900000002")));
             ASSERT_TRUE(driver.type(login->PassWordTextField(), QStringLiteral("secret12")));
             ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("登录"))));
         }},
        {"platform account on the log-in screen",
         [this] {
             ASSERT_NO_FATAL_FAILURE(openLogIn());
             ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("qqButton"))));
         }},
        {"sign-up",
         [this] {
             ASSERT_NO_FATAL_FAILURE(openLogIn());
             ASSERT_NO_FATAL_FAILURE(codeChain(QStringLiteral("马上注册")));
             auto nickStep = waitForTop<RegisterNickNameVC>();
             ASSERT_TRUE(nickStep);
             ASSERT_TRUE(driver.type(nickStep->nickNameTextfield(), kNickname));
             ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("完成注册"))));
         }},
        {"password reset",
         [this] {
             ASSERT_NO_FATAL_FAILURE(openLogIn());
             ASSERT_NO_FATAL_FAILURE(codeChain(QStringLiteral("忘记密码？")));
         }},
        {"platform account on the start page",
         [this] {
             showStartPage();
             ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("qqButton"))));
         }},
    };
    int n = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // An avatar of its own for each road: the picture cache never answers for the page.
        const QString avatar = QStringLiteral("b-avatar-%1.jpg").arg(++n);
        scriptJson(QStringLiteral("myHome"), ok(summaryWith(avatar)));
        // A device where nobody is logged in.
        for (const keys::StoredKey& stored : keys::all())
            defaults().removeObjectForKey(stored.key);
        RegisterManager::shareManager().forget();
        sandbox().clearRequests();

        ASSERT_NO_FATAL_FAILURE(road.logIn());

        ASSERT_TRUE(driver.waitUntil([&] { return shellInFront(); }));
        ASSERT_TRUE(chooseTab(PMTabBarController::Home));
        EXPECT_TRUE(driver.waitUntil([&] { return balance() == QStringLiteral("250"); }))
            << balance().toStdString();
        EXPECT_TRUE(driver.waitUntil([&] {
            return shownBadges() == QStringList{QStringLiteral("3"), QStringLiteral("5")};
        })) << shownBadges().join(u' ').toStdString();

        ASSERT_TRUE(chooseTab(PMTabBarController::Me));
        EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(kNickname); }));
        EXPECT_TRUE(driver.waitUntil([&] {
            return !routeRequests(QStringLiteral("/image/avatar/") + avatar).isEmpty();
        })) << "the me page shows the member's avatar";
    }
}
