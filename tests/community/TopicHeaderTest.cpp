// The topic header on the topic page: the description fenced in the web engine, the vote's
// choice rules, the count rules with their notices, "bbsVote" on the wire and the results.
#include "CommunityFixture.h"

#include "community/VoteResultView.h"
#include "platform/kit/StripedProgressBar.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The "checked" parameter is turned back into compact JSON so each sent vote can be compared with
// a literal string, with order and spacing kept.
QString vote(const sandbox::RecordedRequest& r) {
    return QString::fromUtf8(
        QJsonDocument(r.parameters.value("checked").toArray()).toJson(QJsonDocument::Compact));
}

// The helpers reach each option row by index and find its button and text field by the view tags.
class TopicHeader : public CommunityFixture {
protected:
    VoteChooseView* choices() { return page->voteHeaderView()->voteChooseView(); }
    void tapOption(int index) {
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a failed tap.
        ASSERT_TRUE(driver.tap(choices()->rowAt(index)->viewWithTag(VoteChooseView::RowButtonTag)));
    }
    // static_cast assumes the view under FieldTag is a TextField; there is no check.
    ui::TextField* field(int index) {
        return static_cast<ui::TextField*>(
            choices()->rowAt(index)->viewWithTag(VoteChooseView::FieldTag));
    }
    void tapVote() { ASSERT_TRUE(driver.tap(page->voteHeaderView()->voteBtn())); }
};

} // namespace

// The description carries a script that would retitle the page and navigate away, plus a link out,
// while its 300-pixel block fixes a minimum height.
TEST_F(TopicHeader, DescriptionShowsWithoutItsScriptAndTheHeaderTakesItsMeasuredHeight) {
    scriptJson("getTopicDetail",
               ok(topicDetail("你平时喝什么茶?",
                              "<html><body style='margin:0'><div style='height:300px'>说明</div>"
                              "<a id='out' href='http://example.invalid/'>出去</a>"
                              "<script>document.title='ran';location.href='http://example.invalid/'"
                              "</script></body></html>")));
    openTopic();
    const auto request = waitForRequest("getTopicDetail");
    ASSERT_TRUE(request);
    // The detail request carries the topic ID 5 and the fixture's token.
    EXPECT_EQ(request->parameter("tid"), "5");
    EXPECT_EQ(request->parameter("token"), "tok-bbs");
    ASSERT_TRUE(waitForHeaderMeasured());

    VoteHeaderView* header = page->voteHeaderView();
    // Neither the title nor the current host changed, which shows the script did not run and the
    // page did not leave.
    EXPECT_NE(header->headerDetailWeb()->documentTitle(), "ran");
    EXPECT_NE(header->headerDetailWeb()->currentUrl().host(), "example.invalid");
    const ui::Rect web = header->headerDetailWeb()->frame();
    EXPECT_GE(web.height(), 300);
    // The separator starts 5 points below the measured web view, and the header ends 0.5 points
    // below that, so header and page agree on web bottom + 5.5.
    EXPECT_DOUBLE_EQ(page->headerViewHeight(), web.maxY() + 5.5);
    EXPECT_DOUBLE_EQ(header->frame().height(), web.maxY() + 5.5);
    EXPECT_DOUBLE_EQ(header->sepLine1()->frame().minY(), web.maxY() + 5);
    // A topic without a poll hides the vote button and shows the footer for commenting.
    EXPECT_TRUE(header->voteBtn()->isHidden());
    EXPECT_FALSE(page->footerToCommentView()->isHidden());
}

TEST_F(TopicHeader, ANewDetailWithTheSameDescriptionKeepsItsMeasuredHeight) {
    const QString description =
        QStringLiteral("<html><body style='margin:0'><div style='height:300px'>说明</div>"
                       "</body></html>");
    scriptJson("getTopicDetail", ok(topicDetail("你平时喝什么茶?", description)));
    openTopic();
    ASSERT_TRUE(waitForHeaderMeasured());
    VoteHeaderView* header = page->voteHeaderView();
    const double measured = header->headerDetailWeb()->frame().height();
    ASSERT_GE(measured, 300);
    const double headerHeight = page->headerViewHeight();

    // The detail comes again (as after a comment), the question changed, the description not:
    // as its reply is dealt with, the description stands at its height.
    scriptJson("getTopicDetail", ok(topicDetail("你平时喝什么茶？", description)));
    std::optional<double> heightAtReply;
    // The hook runs as each reply is handled and records the web view's height at the moment the
    // detail reply arrives.
    PMHttpTool::whenAnswered([&](const QString& action, std::optional<int>) {
        if (action == QLatin1String("getTopicDetail"))
            heightAtReply = header->headerDetailWeb()->frame().height();
    });
    page->loadDataForOneTopicWithID(QStringLiteral("5"));
    const bool answered = driver.waitUntil([&] { return heightAtReply.has_value(); });
    // The hook is cleared before the ASSERT so that a failed wait does not leave it installed for
    // later tests.
    PMHttpTool::whenAnswered(nullptr);
    ASSERT_TRUE(answered);
    EXPECT_DOUBLE_EQ(*heightAtReply, measured);
    EXPECT_DOUBLE_EQ(page->headerViewHeight(), headerHeight);
    EXPECT_EQ(header->headerTitle()->text(), QStringLiteral("你平时喝什么茶？"));
}

// Each case opens a fresh four-option poll, taps the listed rows and presses vote. It then expects
// either a notice and no request, or a request with exactly the listed options.
TEST_F(TopicHeader, CountRulesTellOrSendTheVote) {
    struct Case {
        int type;
        int min;
        int max;
        std::vector<int> taps;
        QString notice; // empty: the vote goes out
        QString sent;
    };
    const QJsonArray four{option(1, "绿茶"), option(2, "红茶"), option(3, "乌龙"),
                          option(4, "花茶")};
    // In these cases a 0 means no bound: equal limits give the exact-count notice, two different
    // limits the range notice, and one limit its own notice, while no taps gives the at-least-one
    // notice. Options go out in tap order, so taps 3, 0 send oid 4 then 1. For type 1, taps 0 then
    // 2 send only oid 3.
    const std::vector<Case> cases = {
        {2, 2, 2, {0, 1, 2}, "请选择2个选项", ""},
        {2, 2, 2, {0, 1}, "", R"([{"oid":"1","other":""},{"oid":"2","other":""}])"},
        {2, 1, 3, {0, 1, 2, 3}, "请最少选择1个，最多选择3个选项", ""},
        {2, 2, 3, {3}, "请最少选择2个，最多选择3个选项", ""},
        {2, 0, 0, {2}, "", R"([{"oid":"3","other":""}])"},
        {2, 2, 0, {1}, "请最少选择2个选项", ""},
        {2, 0, 2, {0, 1, 2}, "请最多选择2个选项", ""},
        {2, 0, 2, {3, 0}, "", R"([{"oid":"4","other":""},{"oid":"1","other":""}])"},
        {1, 0, 0, {0, 2}, "", R"([{"oid":"3","other":""}])"},
        {2, 0, 0, {}, "请至少选择一个选项", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " " << c.min << "-" << c.max << " taps " << c.taps.size());
        // Requests are cleared per case so waitForRequest and requestCount see only this case's
        // traffic.
        sandbox().clearRequests();
        scriptJson("getTopicDetail",
                   ok(topicDetail("茶", "<p>选一选</p>", poll(c.type, c.min, c.max, four))));
        scriptJson("bbsVote", {{"code", 1}, {"txt", "投票成功"}});
        openTopic();
        ASSERT_TRUE(driver.waitUntil([&] { return !choices()->isHidden(); }));
        // While the poll is open, the footer for commenting stays hidden.
        EXPECT_TRUE(page->footerToCommentView()->isHidden());
        for (int tap : c.taps)
            tapOption(tap);
        tapVote();
        if (c.notice.isEmpty()) {
            const auto request = waitForRequest("bbsVote");
            ASSERT_TRUE(request);
            EXPECT_EQ(request->parameter("poll_id"), "31");
            EXPECT_EQ(vote(*request), c.sent);
            // A vote that went through shows the topic anew.
            EXPECT_TRUE(
                driver.waitUntil([&] { return sandbox().requestCount("getTopicDetail") == 2; }));
        } else {
            EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(c.notice); }));
            // Settling before counting gives a wrongly sent vote time to appear.
            driver.settle();
            EXPECT_EQ(sandbox().requestCount("bbsVote"), 0);
        }
        // The page is torn down so the next case opens a new one with its own poll.
        driver.setRoot(nullptr);
        driver.settle();
    }
}

TEST_F(TopicHeader, SingleChoiceKeepsOneOptionAndOnlyTheOthersTakeTaps) {
    scriptJson("getTopicDetail",
               ok(topicDetail("茶", "", poll(1, 0, 0, {option(1, "A"), option(2, "B")}))));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return !choices()->isHidden(); }));
    // In single choice, tapping B after A moves the choice to B, and both the chooser and the
    // header report index 1.
    tapOption(0);
    tapOption(1);
    EXPECT_EQ(choices()->selectedArry(), std::vector<int>{1});
    EXPECT_EQ(page->voteHeaderView()->votedArryM(), std::vector<int>{1});
    // Tapping the chosen row again is not taken, so the tap reports false and B stays chosen.
    EXPECT_FALSE(driver.tap(choices()->rowAt(1)->viewWithTag(VoteChooseView::RowButtonTag)));
    EXPECT_EQ(choices()->selectedArry(), std::vector<int>{1});
    tapOption(0);
    EXPECT_EQ(choices()->selectedArry(), std::vector<int>{0});
    // The chosen row is painted 243,74,81 and the unchosen one 243,244,249.
    EXPECT_EQ(choices()->rowAt(0)->backgroundColor(), ui::Color::rgb(243, 74, 81));
    EXPECT_EQ(choices()->rowAt(1)->backgroundColor(), ui::Color::rgb(243, 244, 249));
}

// The third option is built with the flag that makes it exclusive. Choosing it clears A and B, and
// choosing A afterwards clears it.
TEST_F(TopicHeader, ExclusiveOptionClearsTheOthersAndAnyOtherClearsIt) {
    scriptJson(
        "getTopicDetail",
        ok(topicDetail(
            "茶", "", poll(2, 0, 0, {option(1, "A"), option(2, "B"), option(3, "都不喝", 0, 1)}))));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return !choices()->isHidden(); }));
    tapOption(0);
    tapOption(1);
    tapOption(2);
    EXPECT_EQ(page->voteHeaderView()->votedArryM(), std::vector<int>{2});
    tapOption(0);
    EXPECT_EQ(page->voteHeaderView()->votedArryM(), std::vector<int>{0});
    EXPECT_FALSE(choices()->isChosen(2));
}

TEST_F(TopicHeader, FreeTextChoosesItsOptionIsRequiredAndGoesOutWithItsSpaces) {
    scriptJson("getTopicDetail",
               ok(topicDetail("茶", "", poll(2, 0, 0, {option(1, "A"), option(2, "其他", 1)}))));
    scriptJson("bbsVote", {{"code", 1}, {"txt", ""}});
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return !choices()->isHidden(); }));
    // The free-text option chosen with an empty field is refused with the enter-content notice.
    tapOption(1);
    tapVote();
    EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText("请输入内容"); }));
    // The notice takes the header's touches until it has gone.
    EXPECT_TRUE(driver.waitUntil([&] { return !driver.hasText("请输入内容"); }));
    tapOption(1); // unchosen again
    ASSERT_FALSE(choices()->isChosen(1));
    // Typing into the field chooses its option again, and the text goes out with its inner space
    // kept.
    ASSERT_TRUE(driver.type(field(1), "白 茶"));
    EXPECT_TRUE(choices()->isChosen(1));
    tapVote();
    const auto request = waitForRequest("bbsVote");
    ASSERT_TRUE(request);
    EXPECT_EQ(vote(*request), R"([{"oid":"2","other":"白 茶"}])");
}

// An option the member checked before, with its saved text, starts chosen, filled and painted red,
// and sending it again posts exactly that text.
TEST_F(TopicHeader, EarlierChoiceStartsChosenWithItsTextSoWhatShowsIsWhatIsSent) {
    QJsonObject mine = option(2, "其他", 1);
    mine.insert("checked", 1);
    mine.insert("other", "普洱");
    scriptJson("getTopicDetail", ok(topicDetail("茶", "", poll(2, 0, 0, {option(1, "A"), mine}))));
    scriptJson("bbsVote", {{"code", 1}, {"txt", ""}});
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return !choices()->isHidden(); }));
    EXPECT_TRUE(choices()->isChosen(1));
    EXPECT_EQ(field(1)->text(), "普洱");
    EXPECT_EQ(choices()->rowAt(1)->backgroundColor(), ui::Color::rgb(243, 74, 81));
    tapVote();
    const auto request = waitForRequest("bbsVote");
    ASSERT_TRUE(request);
    EXPECT_EQ(vote(*request), R"([{"oid":"2","other":"普洱"}])");
}

// The poll is built with an extra argument of 1. Tapping vote then sends no bbsVote request, even
// with an option chosen.
TEST_F(TopicHeader, VoteThatAsksForACommentDoesNotGoOutAlone) {
    scriptJson("getTopicDetail",
               ok(topicDetail("茶", "", poll(1, 0, 0, {option(1, "A"), option(2, "B")}, 1))));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return !choices()->isHidden(); }));
    tapOption(0);
    tapVote();
    driver.settle();
    EXPECT_EQ(sandbox().requestCount("bbsVote"), 0);
}

TEST_F(TopicHeader, VoteFailuresAlertOrTell) {
    scriptJson("getTopicDetail",
               ok(topicDetail("茶", "", poll(1, 0, 0, {option(1, "A"), option(2, "B")}))));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return !choices()->isHidden(); }));
    tapOption(0);

    // A 500 reply shows a passing error text and no alert; the test waits for the text to go
    // before the next tap.
    scriptJson("bbsVote", {{"code", 1}}, 500);
    tapVote();
    EXPECT_TRUE(driver.waitUntil(
        [&] { return driver.hasText("Request failed: internal server error (500)"); }));
    EXPECT_FALSE(driver.topAlert());
    EXPECT_TRUE(driver.waitUntil(
        [&] { return !driver.hasText("Request failed: internal server error (500)"); }));

    // A reply code of -1 raises an alert with the server's txt as its message and tag 99.
    scriptJson("bbsVote", {{"code", -1}, {"txt", "请重新登录"}});
    tapVote();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, "请重新登录");
    EXPECT_EQ(driver.topAlert()->tag, 99);
}

// With a total of 4, three votes give 0.75 and the string "1" is read as one vote, giving 0.25.
// The member's option is red and the other green, and the vote button is hidden while the footer
// shows.
TEST_F(TopicHeader, ResultsShowEachSharePaintedMineInRed) {
    QJsonObject mine = option(1, "绿茶");
    mine.insert("checked", 1);
    mine.insert("votes", 3);
    QJsonObject other = option(2, "红茶");
    other.insert("votes", "1");
    scriptJson("getTopicDetail", ok(topicDetail("茶", "", poll(1, 0, 0, {mine, other}, 0, 4), 1)));
    openTopic();
    VoteResultView* results = page->voteHeaderView()->voteResultView();
    ASSERT_TRUE(driver.waitUntil([&] { return !results->isHidden(); }));
    EXPECT_TRUE(page->voteHeaderView()->voteBtn()->isHidden());
    EXPECT_FALSE(page->footerToCommentView()->isHidden());
    ASSERT_EQ(results->rowCount(), 2);
    EXPECT_DOUBLE_EQ(results->barAt(0)->progress(), 0.75);
    EXPECT_EQ(results->barAt(0)->percentText(), "75%");
    EXPECT_EQ(results->barAt(0)->barColor(), ui::Color::rgb(243, 74, 81));
    EXPECT_DOUBLE_EQ(results->barAt(1)->progress(), 0.25);
    EXPECT_EQ(results->barAt(1)->percentText(), "25%");
    EXPECT_EQ(results->barAt(1)->barColor(), ui::Color::rgb(143, 175, 31));
}

TEST(VoteResults, SharesOfAnEmptyCountAreEmptyBars) {
    struct Case {
        double votes;
        int count;
        double share;
    };
    // share divides votes by the count. A zero or negative count gives 0, and 9 of 3 is capped at
    // 1.
    for (const Case c :
         std::vector<Case>{{3, 4, 0.75}, {0, 0, 0}, {5, 0, 0}, {2, -1, 0}, {9, 3, 1}})
        EXPECT_DOUBLE_EQ(VoteResultView::share(c.votes, c.count), c.share)
            << c.votes << "/" << c.count;
    // On a bar 100 points wide, 0.3 fills 30 points and shows no text, while 0.5 shows "50%". A
    // NaN progress is stored as 0.
    kit::StripedProgressBar bar({0, 0, 100, 30});
    bar.setProgress(0.3);
    EXPECT_EQ(bar.percentText(), ""); // 30 points filled: too narrow for its text
    bar.setProgress(0.5);
    EXPECT_EQ(bar.percentText(), "50%");
    bar.setProgress(std::nan(""));
    EXPECT_DOUBLE_EQ(bar.progress(), 0);
}

// The second detail, scripted before the vote, marks option A checked and finished, so once it
// arrives the header switches to results.
TEST_F(TopicHeader, TheVoteSendsOnceUntilTheNewDetailHasCome) {
    scriptJson("getTopicDetail",
               ok(topicDetail("茶", "", poll(1, 0, 0, {option(1, "A"), option(2, "B")}))));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return !choices()->isHidden(); }));
    QJsonObject mine = option(1, "A");
    mine.insert("checked", 1);
    mine.insert("votes", 1);
    const QByteArray html = "text/html; charset=utf-8";
    // These scripts take extra arguments: status 200 and an HTML content type.
    scriptJson("getTopicDetail",
               ok(topicDetail("茶", "", poll(1, 0, 0, {mine, option(2, "B")}, 0, 1), 1)), 200, html,
               300);
    scriptJson("bbsVote", {{"code", 1}, {"txt", ""}}, 200, html, 300);
    tapOption(0);
    // Two taps before the request, one during it and a direct onClickedVote call before the new
    // detail arrives must still add up to a single bbsVote request.
    driver.tap(page->voteHeaderView()->voteBtn());
    driver.tap(page->voteHeaderView()->voteBtn());
    ASSERT_TRUE(waitForRequest("bbsVote"));
    driver.tap(page->voteHeaderView()->voteBtn()); // during the vote
    ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount("getTopicDetail") == 2; }));
    page->onClickedVote({VoteModel()}, QString()); // between the vote's reply and the detail
    VoteResultView* results = page->voteHeaderView()->voteResultView();
    ASSERT_TRUE(driver.waitUntil([&] { return !results->isHidden(); }));
    driver.settle();
    EXPECT_EQ(sandbox().requestCount("bbsVote"), 1);
}
