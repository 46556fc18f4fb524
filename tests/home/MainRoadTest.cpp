// The member's road to a questionnaire with an incomplete profile: the questionnaire tab offers
// the profile form, the saved form creates the questionnaire's source and opens its page in the
// web engine with the member's agent.
#include "QuestionnaireTabFixture.h"

#include "home/SurveyPageController.h"
#include "net/Deployment.h"
#include "personal/persondetailViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/NavigationController.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Allows up to 30 s for the web engine to request the questionnaire page.
constexpr int kPageTimeoutMs = 30000;

// The getBasic reply that fills the profile form. Its gender "F" shows as 女 in the form and goes
// back as F when the form is saved.
QJsonObject completeProfile() {
    return QJsonObject{{"member_id", "10001"},
                       {"nickname", "小红"},
                       {"gender", "F"},
                       {"birthday", "1990-05-17"},
                       {"province", "3"},
                       {"city", "4"},
                       {"marriage", "2"},
                       {"education", "4"},
                       {"job", "3"},
                       {"salary", "3"},
                       {"family_income", "5"},
                       {"car", "-1"},
                       {"car_model", "0"},
                       {"baby", "1"},
                       {"baby_birthday", "2018-03-02"},
                       {"house", "2"}};
}

using MainRoad = QuestionnaireTabFixture;

} // namespace

// Scripts one live questionnaire, 77 with uid u77. isBasic answers with data code "0", the
// incomplete profile. getBasic, updateBasic and createSurveySource all succeed.
TEST_F(MainRoad, IncompleteProfileIsCompletedAndTheQuestionnaireOpens) {
    scriptJson(QStringLiteral("myLiveSurveys"), reply(1, {survey(77, "u77", "家庭饮用水调研")}));
    scriptJson(QStringLiteral("isBasic"),
               {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", "0"}}}});
    scriptJson(QStringLiteral("getBasic"), {{"code", 1}, {"txt", ""}, {"data", completeProfile()}});
    scriptJson(QStringLiteral("updateBasic"),
               {{"code", 1}, {"txt", "保存成功"}, {"data", QJsonObject{}}});
    scriptJson(QStringLiteral("createSurveySource"),
               {{"code", 1}, {"txt", ""}, {"data", QJsonObject{}}});
    open();
    ASSERT_TRUE(waitForRows(1));

    // The list offers the form first.
    ASSERT_TRUE(driver.tapRow(table(), {0, 0}));
    // Tapping the row of a member whose profile is incomplete raises the form prompt. Confirming
    // it pushes the form as the second screen.
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("请完善资料获取更多赚钱机会"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 2; }));
    auto form = std::dynamic_pointer_cast<persondetailViewController>(nav->topViewController());
    ASSERT_TRUE(form);
    // Waits until getBasic has filled the form, with the first right-hand value showing 女.
    ASSERT_TRUE(driver.waitUntil([&] { return form->rightDataArray().value(0) == u"女"; }));
    // Neither the tap nor the prompt has created the questionnaire's source.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("createSurveySource")), 0);

    // Saved, the form creates the source itself and opens the page.
    ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("saveButton"))));
    // Saving sends updateBasic with the loaded values, gender back as F, then raises the
    // congratulations alert.
    const auto update = waitForRequest(QStringLiteral("updateBasic"));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->parameter(QStringLiteral("gender")), QStringLiteral("F"));
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    // Only after that alert is confirmed does the form send createSurveySource for project 77 and
    // push the page.
    const auto create = waitForRequest(QStringLiteral("createSurveySource"));
    ASSERT_TRUE(create);
    EXPECT_EQ(create->parameter(QStringLiteral("project")), QStringLiteral("77"));
    ASSERT_TRUE(driver.waitUntil([&] {
        return std::dynamic_pointer_cast<SurveyPageController>(nav->topViewController()) != nullptr;
    }));
    auto page = std::dynamic_pointer_cast<SurveyPageController>(nav->topViewController());
    EXPECT_EQ(page->title(), QStringLiteral("家庭饮用水调研"));
    // The page is titled with the project name and points at the web host's survey.html with the
    // member's uid as resp.
    EXPECT_EQ(page->url().toString(QUrl::FullyEncoded),
              Deployment::webHost() + QStringLiteral("survey.html?resp=u77"));

    ASSERT_TRUE(driver.waitUntil(
        [&] { return !site->pageRequestsFor(QStringLiteral("survey.html")).isEmpty(); },
        kPageTimeoutMs));
    // The engine's first request for the page carries resp u77. Its User-Agent ends with the
    // suffix registered in the fixture's SetUp.
    const auto request = site->pageRequestsFor(QStringLiteral("survey.html")).constFirst();
    EXPECT_EQ(QUrlQuery(request.url).queryItemValue(QStringLiteral("resp")), QStringLiteral("u77"));
    const QString agent = QString::fromUtf8(request.header("User-Agent"));
    EXPECT_TRUE(agent.endsWith(QStringLiteral(" Pollmint/") + ns::Bundle::shortVersion()))
        << agent.toStdString();
}
