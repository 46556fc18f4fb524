// The questionnaire tab driven as a member would, against the sandbox: the three lists, their
// paging, empty states and bind hints, the profile check before a questionnaire, the desktop
// log-in scan, and what happens when a list cannot be loaded.
#include "QuestionnaireTabFixture.h"
#include "support/AnsweredActions.h"
#include "support/ListScreen.h"
#include "support/Printing.h"

#include "account/LockEmailViewController.h"
#include "account/LockPhoneNumViewController.h"
#include "account/ScanToLoginVC.h"
#include "home/ActiveSurveyCell.h"
#include "home/HistorySurveyCell.h"
#include "home/QRCodeScanVC.h"
#include "home/SurveyPageController.h"
#include "net/Config.h"
#include "net/MyMD5.h"
#include "net/UserDefaultsKeys.h"
#include "personal/persondetailViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/services/Analytics.h"
#include "platform/services/ScriptedAnalytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"

#include <functional>
#include <gtest/gtest.h>

using QuestionnaireTab = QuestionnaireTabFixture;

namespace {

// Action names of the three lists, in segment order: kMobile for segment 0, kPc for segment 1 and
// kHistory for segment 2, the same order the actions array in
// EmptyListsShowTheirStateOrTheBindHint indexes by segment.
const QString kMobile = QStringLiteral("myLiveSurveys");
const QString kPc = QStringLiteral("myLivePCSurveys");
const QString kHistory = QStringLiteral("myHistorySurveys");

// The table starts right under the header and fills what is left of 568 after 64, the header and
// 49. With a 60 header that is y 60 and height 395; with the 190 PC header it is y 190 and height
// 265.
ui::Rect tableFrameFor(double headerHeight) {
    return {0, headerHeight, 320, 568 - 64 - headerHeight - 49};
}

// The text of the notice over the screen, or nothing.
std::optional<QString> hudTextOver(ui::View* view) {
    if (auto* hud = kit::ProgressHUD::HUDForView(view))
        return hud->labelText();
    return std::nullopt;
}

// A null view counts as not shown, so a view the screen has not built yet compares equal to false.
bool shown(const ui::View* view) {
    return view && !view->isHidden();
}

} // namespace

// Each segment's first page uses the same parameters, lays the header and table out for that
// segment, and fills rows of the cell type that segment uses.
TEST_F(QuestionnaireTab, EachSegmentLoadsItsFirstPageAndShowsItsRows) {
    scriptJson(kMobile,
               reply(1, {survey(1, "m1", "手机问卷一"), survey(2, "m2", "手机问卷二", 0)}));
    scriptJson(kPc, reply(1, {survey(3, "p3", "电脑问卷三", 2)}));
    scriptJson(kHistory,
               reply(1, {history(4, "历史问卷四", 1, 150), history(5, "历史问卷五", 3, 0)}));
    // Opening asks only for the mobile list, so waiting for its two rows proves the first page
    // landed before any switch.
    open();
    ASSERT_TRUE(waitForRows(2));
    struct Case {
        int segment;
        QString action;
        double headerHeight;
        int rows;
        QStringList texts;
    };
    // Mobile comes last so that every case moves away from the segment already on screen. History
    // status 1 shows "成功" with its 150 points, and status 3 shows "被甄别".
    const std::vector<Case> cases = {
        {1, kPc, 190, 1, {"电脑问卷三", "100"}},
        {2, kHistory, 60, 2, {"历史问卷四", "成功", "150", "历史问卷五", "被甄别"}},
        {0, kMobile, 60, 2, {"手机问卷一", "手机问卷二"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        // Counts per action add up over the test, so each wait is relative to the count before the
        // switch.
        const int before = sandbox().requestCount(c.action);

        chooseSegment(c.segment);

        // Coming back to a segment asks for its first page again; the mobile case waits for its
        // second mobile request.
        ASSERT_TRUE(waitForCount(c.action, before + 1));
        ASSERT_TRUE(waitForRows(c.rows));
        const auto request = sandbox().requestsFor(c.action).constLast();
        // Only the version travels in the query string. duid, token, offset and rows are read as
        // request parameters, and every first page asks for offset 0 and 10 rows.
        EXPECT_EQ(request.url.query(), QStringLiteral("v=") + ns::Bundle::shortVersion());
        EXPECT_EQ(request.parameter("duid"), MyMD5::duid());
        EXPECT_EQ(request.parameter("token"), QStringLiteral("tok-survey"));
        EXPECT_EQ(request.parameter("offset"), QStringLiteral("0"));
        EXPECT_EQ(request.parameter("rows"), QStringLiteral("10"));
        // The header is 190 high on the PC segment, where the scan tips show, and 60 on the
        // others. Its separator sits 0.5 above the header's bottom edge, so at 189.5 or 59.5.
        EXPECT_EQ(screen->segementHeader()->frame(), ui::Rect(0, 0, 320, c.headerHeight));
        EXPECT_EQ(screen->segementHeader()->sepLineLabel()->frame().y(), c.headerHeight - 0.5);
        EXPECT_EQ(table()->frame(), tableFrameFor(c.headerHeight));
        EXPECT_EQ(shown(screen->segementHeader()->scanTipsView()), c.segment == 1);
        for (const QString& text : c.texts)
            EXPECT_TRUE(driver.hasText(text)) << text.toStdString();
        // Mobile and PC rows use ActiveSurveyCell, with the disclosure arrow only on mobile.
        // History rows use HistorySurveyCell, so any other cell type fails.
        auto* cell = table()->cellForRowAtIndexPath({0, 0});
        if (auto* active = dynamic_cast<ActiveSurveyCell*>(cell))
            EXPECT_EQ(shown(active->disclosureIndicator()), c.segment == 0);
        else
            ASSERT_TRUE(dynamic_cast<HistorySurveyCell*>(cell));
    }
}

// Only a mobile row starts the profile check. A tap on a PC or history row sends no isBasic
// request and pushes nothing, so the stack keeps only the tab's "问卷" screen.
TEST_F(QuestionnaireTab, TapsOnPcAndHistoryRowsSendNothing) {
    scriptJson(kMobile, reply(1, {survey(1, "m1", "手机问卷一")}));
    scriptJson(kPc, reply(1, {survey(3, "p3", "电脑问卷三", 2)}));
    scriptJson(kHistory, reply(1, {history(4, "历史问卷四", 1, 150)}));
    open();
    ASSERT_TRUE(waitForRows(1));
    for (int segment : {1, 2}) {
        const QString action = segment == 1 ? kPc : kHistory;
        chooseSegment(segment);
        // Each segment is first visited here, so an absolute count of 1 is enough.
        ASSERT_TRUE(waitForCount(action, 1));
        ASSERT_TRUE(waitForRows(1));

        ASSERT_TRUE(driver.tapRow(table(), {0, 0}));
        driver.settle();
    }
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("isBasic")), 0);
    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("问卷")});
}

TEST_F(QuestionnaireTab, MobileReplyHandsItsPcQuestionnairesToThePcList) {
    // The second mobile item has client 2, so it is moved to the PC list. Client 0 and 1 items
    // stay on mobile, as survey 2 with client 0 does in the first test.
    scriptJson(kMobile,
               reply(1, {survey(1, "m1", "手机问卷一"), survey(2, "p2", "电脑问卷二", 2)}));
    scriptJson(kPc, reply(2));
    open();
    ASSERT_TRUE(waitForRows(1));
    // Only the client 1 row stays, so the mobile list has a single row.
    EXPECT_FALSE(driver.hasText(QStringLiteral("电脑问卷二")));

    chooseSegment(1);

    ASSERT_TRUE(waitForCount(kPc, 1));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_TRUE(driver.hasText(QStringLiteral("电脑问卷二")));
    // The PC reply's own code 2 still raises the no-more notice. The row handed over from mobile
    // keeps the table up and no empty-state picture shows.
    EXPECT_EQ(hudTextOver(screen->view()), QStringLiteral("暂时没有问卷"));
    EXPECT_TRUE(shown(table()));
    EXPECT_FALSE(shown(screen->nothingToShow()));
}

TEST_F(QuestionnaireTab, EmptyListsShowTheirStateOrTheBindHint) {
    struct Case {
        const char* name;
        int segment;
        int code;
        const char* validMobile;
        QString notice;      // empty: none
        QString pictureText; // empty: no picture
        bool bindHint;
        bool tableShown;
    };
    // Code 1 with no items is an empty first page, and code 2 means there is no more data. Mobile
    // and PC empty lists hide the table and show a picture, unless the phone is unverified, when
    // the bind hint replaces it. PC with code 2 and both history cases keep the table up with no
    // picture.
    const std::vector<Case> cases = {
        {"mobile, empty first page", 0, 1, "Y", "", "没有新问卷", false, false},
        {"mobile, no more data", 0, 2, "Y", "没有更多问卷", "没有新问卷", false, false},
        {"mobile, phone not verified", 0, 1, "N", "", "", true, false},
        {"PC, empty first page", 1, 1, "Y", "", "暂时没有新问卷", false, false},
        {"PC, phone not verified", 1, 1, "N", "", "", true, false},
        {"PC, no more data", 1, 2, "Y", "暂时没有问卷", "", false, true},
        {"history, no more data", 2, 2, "Y", "没有记录", "", false, true},
        {"history, empty first page", 2, 1, "Y", "", "", false, true},
    };
    const QString actions[] = {kMobile, kPc, kHistory};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored valid_mobile flag is set before the tab opens, and it decides between the
        // picture and the bind hint.
        ns::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(c.validMobile),
                                                           keys::valid_mobile);
        const QString action = actions[c.segment];
        const QJsonObject answer = reply(c.code);
        // For the PC and history cases the mobile list gets one row, so that waitForRows(1) has
        // something to wait for before the switch.
        scriptJson(kMobile, c.segment == 0 ? answer : reply(1, {survey(1, "m1", "手机问卷一")}));
        scriptJson(action, answer);
        // open runs again for each case within one fixture, so the request count is taken
        // relative.
        const int before = sandbox().requestCount(action);

        open();
        if (c.segment != 0) {
            ASSERT_TRUE(waitForRows(1));
            chooseSegment(c.segment);
        }

        ASSERT_TRUE(waitForCount(action, before + 1));
        // The empty-state views are judged only once the refresh has ended.
        ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
        // value_or(QString()) lets "no notice" compare with the empty notice field of the case.
        EXPECT_EQ(hudTextOver(screen->view()).value_or(QString()), c.notice);
        EXPECT_EQ(shown(table()), c.tableShown);
        EXPECT_EQ(shown(screen->nothingToShow()), !c.pictureText.isEmpty());
        if (!c.pictureText.isEmpty()) {
            EXPECT_EQ(screen->nothingToShowLabel()->text(), c.pictureText);
            // The picture sits at y 215 on PC and at y 160 on the other segments.
            EXPECT_EQ(screen->nothingToShow()->frame(),
                      ui::Rect(110, c.segment == 1 ? 215 : 160, 100, 100));
        }
        EXPECT_EQ(shown(screen->bindHintView()), c.bindHint);
        if (c.bindHint) {
            // The phone is unverified in both bind cases, so the hint asks for the phone. The hint
            // sits at y 170 on mobile and y 260 on PC.
            EXPECT_EQ(screen->bindHintView()->hintTitle(), QStringLiteral("手机号"));
            EXPECT_TRUE(driver.hasText(QStringLiteral("马上认证手机号绑定，获得更多问卷")));
            EXPECT_EQ(screen->bindHintView()->frame(),
                      c.segment == 0 ? ui::Rect(0, 170, 320, 100) : ui::Rect(0, 260, 320, 100));
        }
    }
}

TEST_F(QuestionnaireTab, PagingAppendsReplacesAndStopsAtTheEnd) {
    // Offset 0 gets 10 items, offset 10 gets 3, and any other offset gets code 2. Item ids run on
    // from the offset, so offset 10 yields ids 11 to 13.
    sandbox().handle(kMobile, [](const sandbox::RecordedRequest& r) {
        const int offset = r.parameter("offset").toInt();
        QJsonArray items;
        const int count = offset == 0 ? 10 : offset == 10 ? 3 : 0;
        for (int i = 0; i < count; ++i)
            items.append(survey(offset + i + 1, QStringLiteral("m%1").arg(offset + i + 1),
                                QStringLiteral("第%1份问卷").arg(offset + i + 1)));
        return sandbox::Reply::json(count ? reply(1, items) : reply(2));
    });
    // The history list is scripted only for the switch at the end.
    scriptJson(kHistory, reply(1, {history(4, "历史问卷四", 1, 150)}));
    open();
    ASSERT_TRUE(waitForRows(10));

    // A pull-up at 10 rows asks for offset 10, and the 3 items are appended to make 13.
    ASSERT_TRUE(pullUp());
    ASSERT_TRUE(waitForRows(13));
    EXPECT_EQ(sandbox().requestsFor(kMobile).constLast().parameter("offset"), QStringLiteral("10"));

    ASSERT_TRUE(pullUp());
    // The third request asks for offset 20, not 13, because offsets advance by pages of 10 and not
    // by rows received. Its code 2 removes the load-more strip and raises "没有更多问卷", while the 13
    // rows stay.
    ASSERT_TRUE(waitForCount(kMobile, 3));
    ASSERT_TRUE(driver.waitUntil([&] { return !support::hasLoadMore(table()); }));
    EXPECT_EQ(sandbox().requestsFor(kMobile).constLast().parameter("offset"), QStringLiteral("20"));
    EXPECT_EQ(hudTextOver(screen->view()), QStringLiteral("没有更多问卷"));
    EXPECT_EQ(rows(), 13);
    EXPECT_TRUE(shown(table())); // a later page's end is no empty list

    // A pull-down asks for offset 0 again, and its 10 rows replace the 13.
    pullDown();
    ASSERT_TRUE(waitForCount(kMobile, 4));
    ASSERT_TRUE(waitForRows(10));
    EXPECT_EQ(sandbox().requestsFor(kMobile).constLast().parameter("offset"), QStringLiteral("0"));
    // Every first page puts the load-more strip back.
    EXPECT_TRUE(support::hasLoadMore(table()));

    // The history list's first page also comes with the strip.
    chooseSegment(2);
    ASSERT_TRUE(waitForRows(1));
    EXPECT_TRUE(support::hasLoadMore(table()));
}

TEST_F(QuestionnaireTab, ReloadsOnReappearanceAndScansTheDesktopLogIn) {
    // With showWhichSurvey set to "1", the tab opens on the PC segment and does not ask for the
    // mobile list at all.
    Config::setShowWhichSurvey(QStringLiteral("1"));
    scriptJson(kMobile, reply(1, {survey(1, "m1", "手机问卷一")}));
    scriptJson(kPc, reply(1, {survey(3, "p3", "电脑问卷三", 2)}));
    // The 200 ms delay keeps the scan's answer away until the scanner has been popped, so the
    // check that nothing is presented runs before ScanToLoginVC can appear.
    auto answer = sandbox::Reply::json({{"code", 1}, {"txt", ""}, {"data", QJsonObject{}}});
    answer.delayMs = 200;
    sandbox().script(QStringLiteral("qrLoginScan"), answer);
    open();
    ASSERT_TRUE(waitForCount(kPc, 1));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(sandbox().requestCount(kMobile), 0);
    EXPECT_EQ(screen->segementHeader()->segementControl()->selectedSegmentIndex(), 1);
    EXPECT_TRUE(driver.hasText(QStringLiteral("以下问卷需要登录网站作答")));
    auto& analytics = static_cast<svc::ScriptedAnalytics&>(svc::Analytics::shared());
    // While the tab is on screen, the analytics page "Wenjuan" is open; pushing the scanner closes
    // it.
    EXPECT_TRUE(analytics.openPages().contains(QStringLiteral("Wenjuan")));

    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("扫一扫"))));

    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 2; }));
    EXPECT_EQ(driver.navigationTitles().constLast(), QStringLiteral("扫码登录"));
    // Leaving for the scanner clears the flag and hides the tab bar. On coming back, the tab shows
    // segment 0 and asks for the mobile list.
    EXPECT_FALSE(Config::showWhichSurvey());
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_FALSE(analytics.openPages().contains(QStringLiteral("Wenjuan")));
    auto scanner = std::dynamic_pointer_cast<QRCodeScanVC>(nav->topViewController());
    ASSERT_TRUE(scanner);
    // The scanner's delegate is the tab itself, so the code read goes back to this screen.
    ASSERT_EQ(scanner->delegate(), screen.get());

    // This calls the delegate just as the scanner does when it reads a code.
    scanner->delegate()->scanerDidfinishGetCode(QStringLiteral("PC-LOGIN-7731"));

    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 1; }));
    EXPECT_EQ(screen->presentedViewController(), nullptr); // popped before the answer
    ASSERT_TRUE(waitForCount(kMobile, 1));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(screen->segementHeader()->segementControl()->selectedSegmentIndex(), 0);
    EXPECT_TRUE(driver.hasText(QStringLiteral("手机问卷一")));
    // The scan request carries the code read and the member's token, and its code 1 answer
    // presents ScanToLoginVC over the tab.
    const auto scan = waitForRequest(QStringLiteral("qrLoginScan"));
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->parameter("code"), QStringLiteral("PC-LOGIN-7731"));
    EXPECT_EQ(scan->parameter("token"), QStringLiteral("tok-survey"));
    ASSERT_TRUE(driver.waitUntil([&] {
        return std::dynamic_pointer_cast<ScanToLoginVC>(screen->presentedViewController()) !=
               nullptr;
    }));
}

TEST_F(QuestionnaireTab, RefusedScanCodeShowsTheServersText) {
    scriptJson(kMobile, reply(1, {survey(1, "m1", "手机问卷一")}));
    // Code 0 is a refusal: the server's txt is shown as a notice over the window, and nothing is
    // presented.
    scriptJson(QStringLiteral("qrLoginScan"), {{"code", 0}, {"txt", "二维码已过期"}});
    open();
    ASSERT_TRUE(waitForRows(1));

    // This sends the code straight from the tab, without going through the scanner.
    screen->sendLoginScanCode(QStringLiteral("OLD-CODE"));

    ASSERT_TRUE(driver.waitUntil([&] { return hudTextOver(driver.window()).has_value(); }));
    EXPECT_EQ(hudTextOver(driver.window()), QStringLiteral("二维码已过期"));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(QuestionnaireTab, BindHintOpensTheBindingScreenItAsksFor) {
    struct Case {
        const char* mobile;
        const char* email;
        QString title;
    };
    // An unverified phone opens the phone binding screen. A verified phone with an unverified
    // e-mail opens the e-mail one. Either way the pushed screen hides the tab bar.
    for (const Case& c : {Case{"N", "N", "绑定手机号"}, Case{"Y", "N", "绑定邮箱"}}) {
        SCOPED_TRACE(c.title.toStdString());
        auto& store = ns::UserDefaults::standardUserDefaults();
        store.setObject(QString::fromLatin1(c.mobile), keys::valid_mobile);
        store.setObject(QString::fromLatin1(c.email), keys::valid_email);
        // An empty first page with an unverified item puts up the bind hint rather than the
        // picture.
        scriptJson(kMobile, reply(1));
        open();
        ASSERT_TRUE(driver.waitUntil([&] { return shown(screen->bindHintView()); }));

        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("马上绑定"))));

        ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 2; }));
        EXPECT_EQ(driver.navigationTitles().constLast(), c.title);
        const auto top = nav->topViewController();
        EXPECT_TRUE(c.title == u"绑定手机号"
                        ? std::dynamic_pointer_cast<LockPhoneNumViewController>(top) != nullptr
                        : std::dynamic_pointer_cast<LockEmailViewController>(top) != nullptr);
        EXPECT_TRUE(top->hidesBottomBarWhenPushed());
    }
}

TEST_F(QuestionnaireTab, ListThatFailsToLoadEndsItsRefreshSoTheMemberCanPullAgain) {
    struct Case {
        const char* name;
        int status;
        QJsonObject body;
        QString alertText; // empty: no alert
        bool notice;
    };
    // Codes -1 and -2 raise a "警告" alert with tag 99 that carries the server's txt. Code 0, or an
    // HTTP 500 even with a code 1 body, gives a notice over the window instead. Every case ends
    // the refresh and keeps the table up.
    const std::vector<Case> cases = {
        {"log-in no longer valid", 200, {{"code", -1}, {"txt", "登录已失效"}}, "登录已失效", false},
        {"log-in lost elsewhere",
         200,
         {{"code", -2}, {"txt", "账号在别处登录"}},
         "账号在别处登录",
         false},
        {"other code", 200, {{"code", 0}, {"txt", "暂时无法获取"}}, "", true}, // its words
        {"server error", 500, {{"code", 1}}, "", true}, // last: its notice stays a while
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptJson(kMobile, c.body, c.status);
        // One fixture serves all cases, so request counts are taken relative to the count before
        // each case.
        const int before = sandbox().requestCount(kMobile);
        open();
        ASSERT_TRUE(waitForCount(kMobile, before + 1));
        ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));

        const auto alert = driver.topAlert();
        EXPECT_EQ(alert.has_value(), !c.alertText.isEmpty());
        if (alert) {
            EXPECT_EQ(alert->title, QStringLiteral("警告"));
            EXPECT_EQ(alert->message, c.alertText);
            EXPECT_EQ(alert->tag, 99);
            // The alert is dismissed so that the pull-down can reach the table.
            driver.topAlertView()->dismissWithClickedButtonIndex(0, false);
        }
        EXPECT_EQ(hudTextOver(driver.window()).has_value(), c.notice);
        EXPECT_TRUE(shown(table()));

        // A pull-down still works after the failure, which proves the refresh was ended.
        pullDown();
        EXPECT_TRUE(waitForCount(kMobile, before + 2));
        // The pull's own reply lands (raising the same alert again) before the next case, so no
        // late reply of this case is taken for one of the next.
        ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
        // The loop is bounded at three, so a reply that keeps raising alerts cannot hold the case
        // forever.
        for (int i = 0; i < 3 && driver.topAlertView(); ++i)
            driver.topAlertView()->dismissWithClickedButtonIndex(0, false);
        driver.settle();
    }
}

TEST_F(QuestionnaireTab, WithoutATokenNothingIsSentAndTheListIsNotLeftRefreshing) {
    // With no token stored, neither opening nor pulling sends any request, and the pull's refresh
    // must still end.
    Config::removeToken();
    open();
    driver.settle();

    pullDown();
    driver.settle();

    EXPECT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
    // The sandbox saw no request of any kind.
    EXPECT_TRUE(sandbox().requests().isEmpty());
}

TEST_F(QuestionnaireTab, ReplyForASegmentNoLongerShownChangesNeitherListNorEmptyState) {
    // The empty mobile page arrives 400 ms late, after the switch to PC. Applying it would empty
    // the PC list or show the empty-state picture.
    auto slowEmpty = sandbox::Reply::json(reply(1));
    slowEmpty.delayMs = 400;
    sandbox().script(kMobile, slowEmpty);
    scriptJson(kPc, reply(1, {survey(5, "p5", "电脑问卷五", 2)}));
    open();
    ASSERT_TRUE(waitForCount(kMobile, 1));

    chooseSegment(1); // while the mobile list is still loading

    // The longer timeout leaves room for the delayed mobile reply as well.
    ASSERT_TRUE(waitForCount(kPc, 1, 8000));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_TRUE(driver.hasText(QStringLiteral("电脑问卷五")));
    EXPECT_TRUE(shown(table()));
    EXPECT_FALSE(shown(screen->nothingToShow()));
    // The late reply does not move the current segment back to 0.
    EXPECT_EQ(screen->currenSegmentIndex(), 1);
}

TEST_F(QuestionnaireTab, IncompleteProfileIsOfferedTheFormFirst) {
    scriptJson(kMobile, reply(1, {survey(77, "u77", "家庭饮用水调研")}));
    scriptJson(QStringLiteral("isBasic"),
               {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", "0"}}}});
    open();
    ASSERT_TRUE(waitForRows(1));

    ASSERT_TRUE(driver.tapRow(table(), {0, 0}));

    // Tapping a mobile row sends isBasic and, on an incomplete profile, shows a "提示" alert with
    // tag 888 and the buttons 确认 and 取消.
    ASSERT_TRUE(driver.waitForAlert());
    const auto alert = driver.topAlert();
    EXPECT_EQ(alert->title, QStringLiteral("提示"));
    EXPECT_EQ(alert->message, QStringLiteral("请完善资料获取更多赚钱机会"));
    EXPECT_EQ(alert->buttons, QStringList({QStringLiteral("确认"), QStringLiteral("取消")}));
    EXPECT_EQ(alert->tag, 888);
    const auto isBasic = sandbox().requestsFor(QStringLiteral("isBasic")).constLast();
    EXPECT_EQ(isBasic.parameter("token"), QStringLiteral("tok-survey"));
    EXPECT_EQ(isBasic.parameter("duid"), MyMD5::duid());
    EXPECT_EQ(isBasic.url.query(), QString()); // the plain endpoint
    auto& store = ns::UserDefaults::standardUserDefaults();
    // The tap stores the row's uid, its id as text and its name before the check answers.
    EXPECT_EQ(store.stringForKey(keys::my_uid), QStringLiteral("u77"));
    EXPECT_EQ(store.stringForKey(keys::project), QStringLiteral("77"));
    EXPECT_EQ(store.stringForKey(keys::title), QStringLiteral("家庭饮用水调研"));

    // 取消 leaves the tab alone. A second tap asks again, and 确认 pushes the profile form titled
    // "个人资料".
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("取消")));
    driver.settle();
    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("问卷")});

    ASSERT_TRUE(driver.tapRow(table(), {0, 0}));
    ASSERT_TRUE(driver.waitForAlert());
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 2; }));
    EXPECT_EQ(driver.navigationTitles().constLast(), QStringLiteral("个人资料"));
    EXPECT_TRUE(std::dynamic_pointer_cast<persondetailViewController>(nav->topViewController()));
    // createSurveySource is never sent while the profile is incomplete.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("createSurveySource")), 0);
}

TEST_F(QuestionnaireTab, AProfileCheckWithoutItsAnswerIsAFailureNotAnIncompleteProfile) {
    scriptJson(kMobile, reply(1, {survey(77, "u77", "家庭饮用水调研")}));
    // A code 1 answer whose data has no code is treated as a failed check, not as an incomplete
    // profile, and nothing opens.
    scriptJson(QStringLiteral("isBasic"), {{"code", 1}, {"txt", ""}, {"data", QJsonObject{}}});
    open();
    ASSERT_TRUE(waitForRows(1));

    ASSERT_TRUE(driver.tapRow(table(), {0, 0}));

    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("资料检查失败"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    driver.settle();
    EXPECT_EQ(driver.navigationTitles(), QStringList{QStringLiteral("问卷")});
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("createSurveySource")), 0);
}

TEST_F(QuestionnaireTab, FailedLoadMoreAsksForTheSamePageAgain) {
    scriptJson(kMobile, reply(1, [] {
                   QJsonArray items;
                   for (int i = 1; i <= 10; ++i)
                       items.append(
                           survey(i, QStringLiteral("m%1").arg(i), QStringLiteral("问卷")));
                   return items;
               }()));
    open();
    ASSERT_TRUE(waitForRows(10));

    // An HTTP 500 fails even with a code 1 body, and a 200 with code 0 fails too.
    const std::pair<int, QJsonObject> failures[] = {{500, reply(1)},
                                                    {200, {{"code", 0}, {"txt", "忙"}}}};
    for (const auto& [status, body] : failures) {
        SCOPED_TRACE(status);
        scriptJson(kMobile, body, status);
        const int before = sandbox().requestCount(kMobile);
        ASSERT_TRUE(pullUp());
        ASSERT_TRUE(waitForCount(kMobile, before + 1));
        ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
        // Every retry asks for offset 10 again, and page 0 stays at its first page.
        EXPECT_EQ(sandbox().requestsFor(kMobile).constLast().parameter("offset"),
                  QStringLiteral("10"));
        EXPECT_EQ(screen->page(0), 0);
        // The error notice covers the list until it goes.
        ASSERT_TRUE(driver.waitUntil([&] { return !hudTextOver(driver.window()); }));
    }
    // The retry that succeeds appends its one item to the 10 rows, making 11.
    scriptJson(kMobile, reply(1, {survey(11, "m11", "第十一份")}));
    ASSERT_TRUE(pullUp());
    ASSERT_TRUE(waitForRows(11));
    EXPECT_EQ(sandbox().requestsFor(kMobile).constLast().parameter("offset"), QStringLiteral("10"));
}

TEST_F(QuestionnaireTab, DoubleTapOnARowOpensOneQuestionnaire) {
    scriptJson(kMobile, reply(1, {survey(77, "u77", "家庭饮用水调研")}));
    open();
    ASSERT_TRUE(waitForRows(1));
    auto slow =
        sandbox::Reply::json({{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", 1}}}});
    slow.delayMs = 200;
    sandbox().script(QStringLiteral("isBasic"), slow);
    scriptJson(QStringLiteral("createSurveySource"), {{"code", 1}, {"txt", ""}});

    ASSERT_TRUE(driver.tapRow(table(), {0, 0}));
    // While the chain is under way the row is busy, and a second tap then starts nothing. Its
    // result is not asserted, since a busy row may refuse it.
    EXPECT_TRUE(screen->rowTapBusy());
    driver.tapRow(table(), {0, 0});
    ASSERT_TRUE(driver.waitUntil([&] { return driver.navigationTitles().size() == 2; }));
    driver.settle();
    EXPECT_FALSE(screen->rowTapBusy());
    // The chain runs once: one check, one createSurveySource and a single pushed screen.
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("isBasic")), 1);
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("createSurveySource")), 1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(QuestionnaireTab, DoubleTapOnARowOfAnIncompleteProfileShowsOneAlert) {
    scriptJson(kMobile, reply(1, {survey(77, "u77", "家庭饮用水调研")}));
    open();
    ASSERT_TRUE(waitForRows(1));
    auto slow =
        sandbox::Reply::json({{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", 0}}}});
    slow.delayMs = 200;
    sandbox().script(QStringLiteral("isBasic"), slow);

    // The second tap lands while the slow check is still out, so only one check and one alert
    // follow.
    ASSERT_TRUE(driver.tapRow(table(), {0, 0}));
    driver.tapRow(table(), {0, 0});
    ASSERT_TRUE(driver.waitForAlert());
    driver.settle();
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("isBasic")), 1);
}

// A second tap on the row whose finger went down while the row's requests were under way and
// lifts once their outcome shows (the alert over the tab, or the questionnaire's page pushed
// over it) reaches nothing: the chain goes out once and its outcome shows once. One row per
// outcome of the opening that shows something.
TEST_F(QuestionnaireTab, ATapLiftedOverTheOpeningsOutcomeReachesNothing) {
    // A check answer that passes, so that the chain goes on to createSurveySource.
    const QJsonObject checked{{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", 1}}}};
    // This builds a test for an alert outcome: the stack still holds only the tab, and exactly one
    // alert shows the expected message.
    const auto oneAlert = [this](const QString& message) {
        return [this, message] {
            const auto alerts = ui::AlertView::visibleAlerts();
            return nav->viewControllers().size() == 1 && alerts.size() == 1 &&
                   alerts.front()->message() == message;
        };
    };
    struct Row {
        const char* what;
        QString held; // the request under way when the finger goes down
        QJsonObject isBasic;
        std::function<bool()> shownOnce; // the outcome shows, once
    };
    // Three rows hold back the check and end in an alert, and one holds back createSurveySource
    // and ends with SurveyPageController pushed. A top-level code 0 is treated like a check
    // without its answer.
    const Row rows[] = {
        {"an incomplete profile",
         QStringLiteral("isBasic"),
         {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"code", 0}}}},
         oneAlert(QStringLiteral("请完善资料获取更多赚钱机会"))},
        {"a check without its answer",
         QStringLiteral("isBasic"),
         {{"code", 1}, {"txt", ""}, {"data", QJsonObject{}}},
         oneAlert(QStringLiteral("资料检查失败"))},
        {"a refused check",
         QStringLiteral("isBasic"),
         {{"code", 0}},
         oneAlert(QStringLiteral("资料检查失败"))},
        {"the questionnaire opened", QStringLiteral("createSurveySource"), checked,
         [this] {
             return ui::AlertView::visibleAlerts().empty() && nav->viewControllers().size() == 2 &&
                    std::dynamic_pointer_cast<SurveyPageController>(nav->topViewController());
         }},
    };
    bool first = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The first row uses the fixture's own setup. Each later row tears down, resets app state
        // and sets up again, so it starts from a fresh tab.
        if (!std::exchange(first, false)) {
            TearDown();
            support::resetAppState();
            SetUp();
        }
        scriptJson(kMobile, reply(1, {survey(77, "u77", "家庭饮用水调研")}));
        scriptJson(QStringLiteral("isBasic"), row.isBasic);
        scriptJson(QStringLiteral("createSurveySource"), {{"code", 1}, {"txt", ""}});
        // The held reply is the row's check answer when the check is held, and code 1 for
        // createSurveySource. Its gate keeps it back until it is opened.
        sandbox::Reply held = sandbox::Reply::json(
            row.held == QStringLiteral("isBasic") ? row.isBasic : QJsonObject{{"code", 1}});
        held.gate = std::make_shared<sandbox::ReplyGate>();
        sandbox().script(row.held, held);
        open();
        ASSERT_TRUE(waitForRows(1));
        support::AnsweredActions answered;

        ASSERT_TRUE(driver.tapRow(table(), {0, 0}));
        // The held request has reached the sandbox and waits at the gate, so the row is mid-chain
        // when the finger goes down.
        ASSERT_TRUE(waitForCount(row.held, 1));
        ASSERT_TRUE(driver.putFingerOn(table()->cellForRowAtIndexPath({0, 0})));
        held.gate->open();
        // The finger is lifted only once the held reply has been answered, so the lift lands over
        // the outcome.
        ASSERT_TRUE(answered.waitFor(row.held));
        driver.liftFinger();

        ASSERT_TRUE(roundTrip());
        driver.settle();
        // The check went out once in every row, so the lifted tap started no second chain.
        EXPECT_EQ(sandbox().requestCount(QStringLiteral("isBasic")), 1);
        EXPECT_TRUE(row.shownOnce());
        EXPECT_FALSE(screen->rowTapBusy());
        // Alerts left over are dismissed before the next row tears down.
        while (ui::AlertView* alert = driver.topAlertView())
            alert->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(QuestionnaireTab, AnEmptyTokenIsATokenAndTheListLoads) {
    // An empty token differs from a removed one: the list loads, and the request carries a token
    // parameter that is present but empty.
    Config::setToken(QString());
    scriptJson(kMobile, reply(1, {survey(5, "m5", "问卷五")}));
    open();
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(sandbox().requestsFor(kMobile).constLast().parameter("token"), QString());
    EXPECT_TRUE(sandbox().requestsFor(kMobile).constLast().parameters.contains("token"));
}
