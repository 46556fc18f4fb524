// The start page: its platform buttons by the apps installed, its bar, its entries and its own
// QQ / WeChat / Weibo log-in ending with a new tab shell as the window's root.
#include "SignUpFixture.h"

#include "account/LoginViewController.h"
#include "account/RequestPhoneAuthVC.h"
#include "common/screens/BaseViewController.h"
#include "common/screens/ScreenRoutes.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/ui/NavigationController.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace signuptest;

namespace {

using App = svc::SocialClient::App;

class StartPage : public SignUpFixture {
protected:
    // Sets each of the three apps as installed only if it is in the list. Every call therefore
    // resets all three, and an empty list uninstalls them all.
    void installOnly(const std::vector<App>& apps) {
        for (App app : {App::QQ, App::WeChat, App::Weibo})
            social->setInstalled(app, std::find(apps.begin(), apps.end(), app) != apps.end());
    }

    // The account's picture and the profile's picture are the same address, rootUrl() +
    // "picture.png". Only the test that adds a route for it can download it. Anywhere else the
    // download fails.
    void scriptPlatform(const QString& name) {
        svc::PlatformLoginResponse response;
        response.outcome = svc::PlatformLoginResponse::Outcome::Success;
        response.account = {name + "-user", name + "-token", QStringLiteral("小明"),
                            sandbox().rootUrl() + QStringLiteral("picture.png")};
        social->scriptLogin(name, response);
        social->scriptProfile(name, {true, {{"profile_image_url", response.account.iconURL}}});
    }
};

} // namespace

TEST_F(StartPage, ShowsOnlyTheButtonsOfInstalledApps) {
    struct Case {
        const char* what;
        std::vector<App> installed;
        bool qq, wx, weibo;
    };
    // A button is shown exactly when its app is installed, for none, for one and for all three.
    const Case cases[] = {{"none", {}, false, false, false},
                          {"WeChat only", {App::WeChat}, false, true, false},
                          {"all three", {App::QQ, App::WeChat, App::Weibo}, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installOnly(c.installed);

        auto page = showStartPage();

        EXPECT_EQ(!page->qqButton()->isHidden(), c.qq);
        EXPECT_EQ(!page->wxButton()->isHidden(), c.wx);
        EXPECT_EQ(!page->weiboButton()->isHidden(), c.weibo);
        // The register button's corner radius stays 4, whichever apps are installed.
        EXPECT_EQ(page->regisButton()->cornerRadius(), 4);
    }
}

// The start page hides its navigation bar. The screens it pushes show theirs, and going back hides
// the bar again.
TEST_F(StartPage, HidesItsBarAndPushesSignUpAndLogInWithTheirs) {
    struct Case {
        QString button;
        QString title;
        bool loginScreen;
    };
    // The first button pushes RequestPhoneAuthVC and the second pushes LoginViewController. Each
    // is checked by its title.
    const Case cases[] = {{"注册", "注册", false}, {"登录", "直接登录", true}};
    auto page = showStartPage();
    auto* nav = page->navigationController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        EXPECT_TRUE(nav->isNavigationBarHidden());

        ASSERT_TRUE(driver.tap(driver.findButton(c.button)));
        driver.settle();

        EXPECT_FALSE(nav->isNavigationBarHidden());
        EXPECT_EQ(driver.topController()->title(), c.title);
        EXPECT_EQ(top<LoginViewController>() != nullptr, c.loginScreen);
        EXPECT_EQ(top<RequestPhoneAuthVC>() != nullptr, !c.loginScreen);
        ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));
        driver.settle();
        EXPECT_EQ(driver.topController(), page);
        EXPECT_TRUE(nav->isNavigationBarHidden());
    }
}

// With an expired token, showStartPageAsRoot makes a navigation controller with
// FirstPageViewController on top the window's root, and clears the token.
TEST_F(StartPage, IsWhatALogInNoLongerValidPutsAsTheRoot) {
    Config::setToken(QStringLiteral("expired"));
    driver.showInNavigation(std::make_shared<BaseViewController>());

    BaseViewController::showStartPageAsRoot();
    driver.settle();

    auto* nav = dynamic_cast<ui::NavigationController*>(
        ui::Window::keyWindow()->rootViewController().get());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(std::dynamic_pointer_cast<FirstPageViewController>(nav->topViewController()));
    EXPECT_FALSE(Config::token());
}

TEST_F(StartPage, SocialLogInAdoptsThePictureAndEndsWithTheTabShellAsRoot) {
    // Serves a 24-pixel PNG at the address scriptPlatform gives.
    sandbox().addRoute("GET", QStringLiteral("/picture.png"), [](const auto&) {
        sandbox::Reply reply;
        reply.body = support::pngPicture(24);
        reply.contentType = "image/png";
        return reply;
    });
    // The empty avatar leads to the picture being adopted.
    scriptJson(QStringLiteral("snsCallback"), {{"code", 1},
                                               {"data", QJsonObject{{"token", "sns-tok"},
                                                                    {"member_id", "20002"},
                                                                    {"im_id", "im20002"},
                                                                    {"valid_mobile", "Y"},
                                                                    {"nickname", "小明"},
                                                                    {"avatar", ""}}}});
    // Only WeChat is installed, so wxButton is the one shown.
    installOnly({App::WeChat});
    scriptPlatform(QStringLiteral("wxsession"));
    auto page = showStartPage();

    ASSERT_TRUE(driver.tap(page->wxButton()));

    ASSERT_TRUE(driver.waitUntil([&] { return tabShellIsRoot(); }, 10000));
    const auto sns = sandbox().requestsFor(QStringLiteral("snsCallback"));
    ASSERT_EQ(sns.size(), 1);
    // The start page sends no unionID, unlike the log-in screen, and makes no WeChat user-info
    // query.
    EXPECT_EQ(logintest::parameterOrder(sns.first()),
              (QStringList{"action", "duid", "token", "sns", "uid", "accessToken", "nickname",
                           "gender"}));
    EXPECT_EQ(sns.first().parameter("sns"), QStringLiteral("4"));
    for (const auto& r : sandbox().requests())
        EXPECT_FALSE(r.path.startsWith(u"/wechat/")) << "no user-info query";
    // The picture is adopted before the start page's "myHome"; the new shell's home page may
    // have sent its own after it by now.
    EXPECT_EQ(
        actionsSent().filter(QRegularExpression("^(snsCallback|updateAvatar|myHome)$")).mid(0, 3),
        (QStringList{"snsCallback", "updateAvatar", "myHome"}));
    // Exactly one upload, stored as a 24 × 24 JPEG under the name "updateAvatar" sent.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 1);
    const auto update = sandbox().requestsFor(QStringLiteral("updateAvatar")).first();
    const auto object =
        objects->object(QStringLiteral("korvane"), "avatar/" + update.parameter("avatar"));
    ASSERT_TRUE(object);
    EXPECT_EQ(QImage::fromData(object->data, "JPEG").size(), QSize(24, 24));
    // The same keys as every other log-in road leaves.
    EXPECT_EQ(stored(QStringLiteral("myIM_id")), QStringLiteral("im20002"));
    EXPECT_EQ(stored(keys::valid_mobile), QStringLiteral("Y"));
    EXPECT_EQ(stored(keys::token), QStringLiteral("sns-tok"));
    EXPECT_EQ(stored(keys::isLogin), QStringLiteral("Login"));
    EXPECT_EQ(stored(keys::survey_num), QStringLiteral("3"));
    EXPECT_EQ(Config::loginRecord(), QStringLiteral("loginBySNS"));
    auto* shell =
        dynamic_cast<PMTabBarController*>(ui::Window::keyWindow()->rootViewController().get());
    ASSERT_TRUE(shell);
    // The new tab shell opens on its first tab.
    EXPECT_EQ(shell->selectedIndex(), 0);
}

// The failed download skips "updateAvatar". The log-in still stores the token, marks the login,
// and makes the tab shell the root.
TEST_F(StartPage, SocialLogInWhosePictureCannotBeFetchedStillEndsWithTheTabShellAsRoot) {
    // The platform's picture address has no route: the download fails.
    scriptJson(QStringLiteral("snsCallback"),
               {{"code", 1}, {"data", QJsonObject{{"token", "sns-tok"}, {"avatar", ""}}}});
    installOnly({App::WeChat});
    scriptPlatform(QStringLiteral("wxsession"));
    auto page = showStartPage();

    ASSERT_TRUE(driver.tap(page->wxButton()));

    ASSERT_TRUE(driver.waitUntil([&] { return tabShellIsRoot(); }, 10000));
    // The start page's "myHome" (the new shell's home page sends its own after it).
    EXPECT_EQ(
        actionsSent().filter(QRegularExpression("^(snsCallback|updateAvatar|myHome)$")).mid(0, 2),
        (QStringList{"snsCallback", "myHome"}));
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("updateAvatar")), 0);
    EXPECT_EQ(stored(keys::token), QStringLiteral("sns-tok"));
    EXPECT_EQ(stored(keys::isLogin), QStringLiteral("Login"));
}

// A refusal of "snsCallback", or of the following "myHome", shows the warning and removes the
// progress view. After the answer, the start page is still on top and the tab shell is not the
// root.
TEST_F(StartPage, RefusedSocialLogInOrSummaryShowsTheWarningAndTheStartPageStays) {
    struct Case {
        const char* what;
        QString action;
        QJsonObject reply;
        int status;
        QString message;
        int tag;
    };
    const QJsonObject withAvatar{
        {"code", 1}, {"data", QJsonObject{{"token", "sns-tok"}, {"avatar", "known.jpg"}}}};
    const Case cases[] = {
        {"snsCallback code -1",
         "snsCallback",
         {{"code", -1}, {"txt", "登录已失效"}},
         200,
         "登录已失效",
         FirstPageViewController::PopToRootAlertTag},
        {"snsCallback code 2",
         "snsCallback",
         {{"code", 2}, {"txt", "账号已冻结"}},
         200,
         "账号已冻结",
         0},
        {"snsCallback transport",
         "snsCallback",
         {{"code", 1}},
         500,
         "Request failed: internal server error (500)",
         0},
        {"myHome code 2", "myHome", {{"code", 2}, {"txt", "稍后再试"}}, 200, "稍后再试", 0},
    };
    installOnly({App::QQ});
    scriptPlatform(QStringLiteral("qq"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default "snsCallback" reply carries an avatar, so no adoption comes between the two
        // actions. The next line then overrides whichever action this case refuses.
        scriptJson(QStringLiteral("snsCallback"), withAvatar);
        scriptJson(c.action, c.reply, c.status);
        auto page = showStartPage();

        ASSERT_TRUE(driver.tap(page->qqButton()));

        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        EXPECT_EQ(driver.topAlert()->message, c.message);
        EXPECT_EQ(driver.topAlert()->tag, c.tag);
        EXPECT_EQ(page->view()->viewWithTag(FirstPageViewController::ProgressTag), nullptr);
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        driver.settle();
        EXPECT_EQ(driver.topController(), page);
        EXPECT_FALSE(tabShellIsRoot());
        // Puts "myHome" back to a success, so only the case that names it refuses it.
        scriptJson(QStringLiteral("myHome"), {{"code", 1}, {"data", QJsonObject{}}});
    }
}
