// The road from the list to the questionnaire's web page and the page itself, in the real web
// engine against the sandbox's web site.
#include "QuestionnaireTabFixture.h"
#include "support/Printing.h"

#include "home/SurveyPageController.h"
#include "net/Deployment.h"
#include "net/MyMD5.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/WebProgressView.h"
#include "platform/services/Analytics.h"
#include "platform/services/ScriptedAnalytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

#include <QTcpServer>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// The engine starts its helper processes on first use; a cold start on a busy machine is slow.
constexpr int kQuestionnaireTimeoutMs = 30000;

// Follows its own link once it has shown, as a member's tap on it would.
constexpr const char* kFollowsItsLink = R"(<html><head><title>Landing</title></head><body>
<a id="rules" href="survey-rules.html?resp=u9">rules</a>
<script>
window.addEventListener("load", () => setTimeout(() => document.getElementById("rules").click()));
</script></body></html>)";

// The progress strips in the navigation controller's view.
std::vector<kit::WebProgressView*> stripsIn(ui::View* view) {
    // Looks only at the view's direct children, not at deeper descendants.
    std::vector<kit::WebProgressView*> found;
    for (ui::View* child : view->subviews())
        if (auto* strip = qobject_cast<kit::WebProgressView*>(child))
            found.push_back(strip);
    return found;
}

// Requires the shared analytics to be a ScriptedAnalytics, which static_cast does not check.
svc::ScriptedAnalytics& analytics() {
    return static_cast<svc::ScriptedAnalytics&>(svc::Analytics::shared());
}

class QuestionnairePage : public QuestionnaireTabFixture {
protected:
    // Pushes the page for `url` titled `title` over the tab, as the list does.
    std::shared_ptr<SurveyPageController> openPage(const QString& url, const QString& title) {
        // An empty list reply, so the tab shows no rows. The page is then pushed without
        // animation, and the loop settles before the page is returned.
        scriptJson(QStringLiteral("myLiveSurveys"), reply(1));
        open();
        auto page = std::make_shared<SurveyPageController>(url);
        page->setTitle(title);
        page->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(page, false);
        driver.settle();
        return page;
    }

    // Loaded means the web view has stopped loading and the progress is exactly 1. A failed load
    // also meets this, as the last test relies on.
    bool waitForLoaded(const std::shared_ptr<SurveyPageController>& page) {
        return driver.waitUntil(
            [&] { return !page->webView()->isLoading() && page->progressProxy()->progress() == 1; },
            kQuestionnaireTimeoutMs);
    }
};

} // namespace

TEST_F(QuestionnairePage, MainRoadOpensTheQuestionnaireSendingTheMembersAgent) {
    // The uid holds a space, an ampersand and a slash, to check that they are percent-encoded in
    // the page URL and decoded back by the site.
    const QString uid = QStringLiteral("u42 a&b/c");
    scriptJson(QStringLiteral("myLiveSurveys"), reply(1, {survey(42, uid, "春季网购习惯调查")}));
    scriptJson(QStringLiteral("isBasic"),
               {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", 1}}}});
    scriptJson(QStringLiteral("createSurveySource"),
               {{"code", 1}, {"txt", ""}, {"data", QJsonObject{}}});
    open();
    ASSERT_TRUE(waitForRows(1));

    ASSERT_TRUE(driver.tapRow(table(), {0, 0}));

    const auto create = waitForRequest(QStringLiteral("createSurveySource"));
    ASSERT_TRUE(create);
    EXPECT_EQ(create->parameter("project"), QStringLiteral("42"));
    // The token comes from the fixture's SetUp and the duid from MyMD5.
    EXPECT_EQ(create->parameter("token"), QStringLiteral("tok-survey"));
    EXPECT_EQ(create->parameter("duid"), MyMD5::duid());
    EXPECT_EQ(create->url.query(), QString()); // the plain endpoint
    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 2; }));
    EXPECT_EQ(driver.navigationTitles().constLast(), QStringLiteral("春季网购习惯调查"));
    auto page = std::dynamic_pointer_cast<SurveyPageController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url().toString(QUrl::FullyEncoded),
              Deployment::webHost() + QStringLiteral("survey.html?resp=u42%20a%26b%2Fc"));
    // The page hides the bottom bar when pushed, so the tab bar is hidden while it shows.
    EXPECT_TRUE(tabs->tabBar()->isHidden());

    ASSERT_TRUE(driver.waitUntil(
        [&] { return !site->pageRequestsFor(QStringLiteral("survey.html")).isEmpty(); },
        kQuestionnaireTimeoutMs));
    const auto request = site->pageRequestsFor(QStringLiteral("survey.html")).constFirst();
    EXPECT_EQ(QUrlQuery(request.url).queryItemValue(QStringLiteral("resp"), QUrl::FullyDecoded),
              uid);
    const QString agent = QString::fromUtf8(request.header("User-Agent"));
    EXPECT_TRUE(agent.endsWith(QStringLiteral(" Pollmint/") + ns::Bundle::shortVersion()))
        << agent.toStdString();
    // The suffix appears once, and the agent keeps its default Mozilla/5.0 start.
    EXPECT_EQ(agent.count(QStringLiteral("Pollmint")), 1);
    EXPECT_TRUE(agent.startsWith(QStringLiteral("Mozilla/5.0"))) << agent.toStdString();

    // Even after the document's own title loads, the navigation title stays the project name.
    ASSERT_TRUE(driver.waitUntil([&] { return page->webView()->documentTitle() == u"问卷调查"; },
                                 kQuestionnaireTimeoutMs));
    EXPECT_EQ(driver.navigationTitles().constLast(), QStringLiteral("春季网购习惯调查"));
}

// The strip is a direct child of the navigation controller's view, 3 pt tall, at the navigation
// bar's maxY of 64. While the page shows, the DaTi analytics page is open and the status bar is
// light.
TEST_F(QuestionnairePage, ProgressBarSitsUnderTheNavigationBarUntilTheMemberGoesBack) {
    auto page = openPage(Deployment::webHost() + QStringLiteral("survey.html?resp=u7"),
                         QStringLiteral("饮用水调研"));
    // The list's load count before going back, to check that returning reloads it once.
    const int listLoads = sandbox().requestCount(QStringLiteral("myLiveSurveys"));

    const auto strips = stripsIn(nav->view());
    ASSERT_EQ(strips.size(), 1u);
    kit::WebProgressView* strip = strips.front();
    EXPECT_EQ(strip->frame(), ui::Rect(0, nav->navigationBar()->frame().maxY(), 320, 3));
    EXPECT_EQ(strip->frame().y(), 64);
    EXPECT_EQ(strip->progressBarView()->backgroundColor(), ui::Color::rgb(119, 228, 115));
    EXPECT_TRUE(analytics().openPages().contains(QStringLiteral("DaTi")));
    EXPECT_EQ(ui::Application::sharedApplication().statusBarStyle(),
              ui::StatusBarStyle::LightContent);
    EXPECT_EQ(page->webView()->frame(), ui::Rect(0, 0, 320, 504));
    ASSERT_TRUE(waitForLoaded(page));
    EXPECT_EQ(strip->progress(), 1);
    // At full progress the bar spans the strip's whole 320 pt width.
    EXPECT_EQ(strip->progressBarView()->frame(), ui::Rect(0, 0, 320, 3));
    EXPECT_FALSE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());

    // Going back removes the strip, closes the DaTi page and reloads the list.
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));

    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 1; }));
    EXPECT_TRUE(stripsIn(nav->view()).empty());
    EXPECT_FALSE(analytics().openPages().contains(QStringLiteral("DaTi")));
    EXPECT_TRUE(waitForCount(QStringLiteral("myLiveSurveys"), listLoads + 1)); // reloads on return
}

// The landing page clicks its own link on load. The rules page must load in the same web view,
// with the agent suffix, while the navigation title stays unchanged.
TEST_F(QuestionnairePage, LinksOpenInTheSameViewAndBackAlwaysLeavesTheScreen) {
    sandbox().addRoute("GET", QStringLiteral("/web/landing.html"),
                       [](const sandbox::RecordedRequest&) {
                           sandbox::Reply reply;
                           reply.body = kFollowsItsLink;
                           return reply;
                       });
    auto page = openPage(Deployment::webHost() + QStringLiteral("landing.html"),
                         QStringLiteral("问卷标题"));
    ui::WebView* view = page->webView();

    ASSERT_TRUE(
        driver.waitUntil([&] { return view->documentTitle() == u"答题说明" && !view->isLoading(); },
                         kQuestionnaireTimeoutMs));
    EXPECT_EQ(page->webView(), view);
    EXPECT_EQ(view->currentUrl().path(), QStringLiteral("/web/survey-rules.html"));
    ASSERT_EQ(site->pageRequestsFor(QStringLiteral("survey-rules.html")).size(), 1);
    EXPECT_TRUE(QString::fromUtf8(site->pageRequestsFor(QStringLiteral("survey-rules.html"))
                                      .constFirst()
                                      .header("User-Agent"))
                    .endsWith(QStringLiteral(" Pollmint/") + ns::Bundle::shortVersion()));
    EXPECT_EQ(driver.navigationTitles().constLast(), QStringLiteral("问卷标题"));

    // Although the web view now has two pages in its history, one back tap leaves the screen.
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("backButton"))));

    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 1; }));
}

TEST_F(QuestionnairePage, PageThatFailsToLoadGivesNoMessage) {
    // Takes a port from a local listener and closes it, so nothing listens there and the load
    // fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused =
        QStringLiteral("http://127.0.0.1:%1/survey.html?resp=u1").arg(closed.serverPort());
    closed.close();

    auto page = openPage(refused, QStringLiteral("无法打开的问卷"));

    // After the failed load, the page shows no alert or HUD, hides the network indicator and keeps
    // its title.
    ASSERT_TRUE(waitForLoaded(page));
    EXPECT_FALSE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());
    EXPECT_FALSE(driver.topAlert());
    EXPECT_EQ(kit::ProgressHUD::HUDForView(driver.window()), nullptr);
    EXPECT_EQ(kit::ProgressHUD::HUDForView(page->view()), nullptr);
    EXPECT_EQ(driver.navigationTitles().constLast(), QStringLiteral("无法打开的问卷"));
}
