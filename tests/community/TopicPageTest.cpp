// The topic page's replies: paging with its failures and superseded replies, an expired log-in
// answered by both of the page's first requests, finger drags through long topics and the
// comment bar waiting for the topic's detail (and showing when that detail fails).
#include "CommunityFixture.h"

#include "community/ReplyButton.h"
#include "community/ReplyCell.h"
#include "net/Config.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <set>

#include <gtest/gtest.h>

namespace {

// Builds `count` reply objects with pids running from `from` to `from + count - 1`, all by creator
// 20001, each with content "回复" followed by its pid; for example replies(11, 3) gives pids 11, 12
// and 13, so the last row's content is "回复13".
QJsonArray replies(int from, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"pid", from + i},
                                {"creator", 20001},
                                {"creator_name", "小鹿"},
                                {"content", QStringLiteral("回复%1").arg(from + i)}});
    return list;
}

// Reads the page's data source directly, so row counts and contents reflect what the page stored
// rather than what the table happens to show.
class TopicPage : public CommunityFixture {
protected:
    int rows() const { return int(page->dataSource().size()); }
    // Calls back() on the data source, so it must only be called once at least one row has
    // arrived.
    QString lastContent() const { return page->dataSource().back().replyModel().content; }
};

} // namespace

// Paging: the first request asks for offset 0, 10 rows and topic 5. A failed page alerts and keeps
// the rows. A retry asks for the same offset again. An empty page adds nothing.
TEST_F(TopicPage, PullUpAppendsTheNextPageAndAsksAgainAfterAFailure) {
    scriptJson("getTopicDetail", ok(topicDetail("茶", "")));
    scriptJson("getComments", ok(replies(1, 10)));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 10; }));
    const auto first = sandbox().requestsFor("getComments").back();
    EXPECT_EQ(first.parameter("offset"), "0");
    EXPECT_EQ(first.parameter("rows"), "10");
    EXPECT_EQ(first.parameter("tid"), "5");

    // A reply with HTTP status 500 and code 1 counts as a failure: an alert with title "警告" is
    // shown, no rows are added, and the offset does not advance, since the retry below still asks
    // for offset 10.
    scriptJson("getComments", {{"code", 1}}, 500);
    page->pager()->footerRefresh();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, "警告");
    ASSERT_TRUE(driver.answerAlert("确认"));
    EXPECT_EQ(rows(), 10);

    // After the failure, the retried page of three replies (pids 11 to 13) is appended behind the
    // first ten, which gives 13 rows.
    scriptJson("getComments", ok(replies(11, 3)));
    page->pager()->footerRefresh();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 13; }));
    EXPECT_EQ(sandbox().requestsFor("getComments").back().parameter("offset"), "10");
    EXPECT_EQ(lastContent(), "回复13");

    // Code 2 with an empty data array adds no rows. The offset asked for here is 20 although only
    // 13 rows are held: after each successful page it grows by the page size of 10, not by the
    // number of rows received.
    scriptJson("getComments", {{"code", 2}, {"txt", ""}, {"data", QJsonArray()}});
    page->pager()->footerRefresh();
    ASSERT_TRUE(driver.waitUntil(
        [&] { return sandbox().requestsFor("getComments").back().parameter("offset") == "20"; }));
    // Settling first means any late append would already have happened before the row count is
    // checked.
    driver.settle();
    EXPECT_EQ(rows(), 13);
}

TEST_F(TopicPage, TheNextPagesAfterALongOpenLeaveTheStoredRowsInPlace) {
    // A page that had to move every stored row would make the first load-more after opening a
    // long topic wait for all of them.
    scriptJson("getTopicDetail", ok(topicDetail("茶", "")));
    scriptJson("getComments", ok(replies(1, 100)));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 100; }));
    // The address of the first stored element: if appending ever moved the rows to new storage,
    // data() would return a different pointer.
    const ReplyCellFrame* stored = page->dataSource().data();

    for (int more = 1; more <= 3; ++more) {
        // Each page starts right after the last one: more = 1 asks for pids 101 to 110 and more =
        // 3 for pids 121 to 130, hence "回复130" at the end.
        scriptJson("getComments", ok(replies(100 + 10 * (more - 1) + 1, 10)));
        page->pager()->footerRefresh();
        ASSERT_TRUE(driver.waitUntil([&] { return rows() == 100 + 10 * more; }));
        EXPECT_EQ(page->dataSource().data(), stored) << "after page " << more + 1;
    }
    EXPECT_EQ(lastContent(), "回复130");
}

// A next page that is still on its way when a pull-down reloads the list must not be appended to
// the reloaded rows.
TEST_F(TopicPage, ReplyOfASupersededLoadIsDropped) {
    scriptJson("getTopicDetail", ok(topicDetail("茶", "")));
    scriptJson("getComments", ok(replies(1, 10)));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 10; }));

    // A slow next page, overtaken by a pull-down.
    sandbox().scriptOnce("getComments", [] {
        sandbox::Reply slow = sandbox::Reply::json(ok(replies(11, 10)));
        slow.delayMs = 400;
        return slow;
    }());
    page->pager()->footerRefresh();
    // Waiting until the footer's request reaches the sandbox makes sure the slow reply is really
    // in flight before the pull-down overtakes it.
    ASSERT_TRUE(waitForRequest("getComments"));
    scriptJson("getComments", ok(replies(100, 2)));
    page->pager()->headerRefresh();
    // The pull-down's reply holds pids 100 and 101, so two rows mean the list was replaced rather
    // than appended to.
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 2; }));
    // A next page asked for after the pull-down, answered well after the slow one: the slow page
    // has arrived by then and added nothing.
    sandbox().scriptOnce("getComments", [] {
        sandbox::Reply later = sandbox::Reply::json(ok(replies(300, 1)));
        later.delayMs = 800;
        return later;
    }());
    page->pager()->footerRefresh();
    // The longer timeout covers the 800 ms delay. Three rows, with pid 101 at row 1 and pid 300
    // last, show that the slow page (pids 11 to 20) landed in between without adding anything.
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 3; }, 5000));
    EXPECT_EQ(page->dataSource()[1].replyModel().content, "回复101");
    EXPECT_EQ(lastContent(), "回复300");
}

// Both of the page's first requests answer code -1. Only one alert shows. Confirming it clears the
// stored token and leaves no alert behind.
TEST_F(TopicPage, ExpiredLogInAnsweredByBothFirstRequestsShowsOnePathAndForgetsIt) {
    scriptJson("getTopicDetail", {{"code", -1}, {"txt", "登录已过期"}});
    scriptJson("getComments", {{"code", -1}, {"txt", "登录已过期"}});
    openTopic();
    // Both requests must have been sent, so that both -1 replies really arrive before the alerts
    // are counted.
    ASSERT_TRUE(driver.waitUntil([&] {
        return sandbox().requestCount("getTopicDetail") == 1 &&
               sandbox().requestCount("getComments") == 1;
    }));
    ASSERT_TRUE(driver.waitForAlert());
    // Settling lets the second -1 reply be handled before checking that it did not add a second
    // alert.
    driver.settle();
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(driver.answerAlert("确认"));
    driver.settle();
    EXPECT_FALSE(Config::token().has_value());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

namespace {

// Whether a member sees the whole of `view` inside the page's scrolling area.
bool wholeInPage(VoteDetailVC2& page, const ui::View* view) {
    if (!view || !view->isVisibleInWindow())
        return false;
    // Both rectangles are converted with a nullptr target view into one shared space, so the
    // view's edges can be compared with the scroll area's edges. The half-point slack lets edges
    // that are off by rounding still count as inside.
    const ui::Rect area =
        page.scrollView()->convertRectToView(page.scrollView()->bounds(), nullptr);
    const ui::Rect r = view->convertRectToView(view->bounds(), nullptr);
    return r.minY() >= area.minY() - 0.5 && r.maxY() <= area.maxY() + 0.5;
}

ReplyCell* replyCell(VoteDetailVC2& page, int row) {
    // Returns nullptr when no cell comes back for the row or when the cell is not a ReplyCell;
    // callers check for that.
    return dynamic_cast<ReplyCell*>(page.tableView()->cellForRowAtIndexPath({0, row}));
}

// Drags the page up, finger on the replies, until the last reply's "回复" shows whole; the
// replies' texts seen on the way.
std::set<QString> dragToLastReply(support::ScreenDriver& driver, VoteDetailVC2& page,
                                  int maxDrags) {
    std::set<QString> seen;
    // The scroll area is measured once, before any drag, and every drag starts and ends 10 points
    // inside it.
    const ui::Rect area =
        page.scrollView()->convertRectToView(page.scrollView()->bounds(), nullptr);
    // The index of the last stored row, taken when the function is called; it is -1 when there are
    // no rows.
    const int last = int(page.dataSource().size()) - 1;
    for (int i = 0; i < maxDrags; ++i) {
        // Before each drag, the contents of all reply cells now on screen are recorded, so a reply
        // seen for only one frame between drags would still be missed if no drag stops on it.
        for (ui::TableViewCell* cell : page.tableView()->visibleCells())
            if (auto* reply = dynamic_cast<ReplyCell*>(cell); reply && reply->isVisibleInWindow())
                seen.insert(reply->replyCellFrame().replyModel().content);
        ReplyCell* lastCell = replyCell(page, last);
        // Stops as soon as the last row has a cell whose reply button lies wholly inside the
        // scroll area; otherwise it drags at most `maxDrags` times.
        if (lastCell && wholeInPage(page, lastCell->views().replyBtn))
            break;
        // The finger goes from near the bottom of the area to near the top, so each drag moves the
        // content by almost a full area height.
        driver.drag({160, area.maxY() - 10}, {160, area.minY() + 10}, 3);
    }
    return seen;
}

} // namespace

// A set of size 1000 means every distinct reply was on screen at some point during the drags. The
// cell limit means cells are reused rather than one being kept per row.
TEST_F(TopicPage, AFingerDragThroughAThousandRepliesShowsEveryOneAndReachesTheLast) {
    scriptJson("getTopicDetail", ok(topicDetail("茶", "<p>说说看</p>")));
    scriptJson("getComments", ok(replies(1, 1000)));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 1000; }));
    ASSERT_TRUE(waitForHeaderMeasured());
    driver.settle();
    // Only what the page shows has cells, though the table stands as tall as all the rows.
    EXPECT_GT(page->tableView()->frame().height(), 30000);
    EXPECT_LE(page->tableView()->visibleCells().size(), 12u);

    const auto seen = dragToLastReply(driver, *page, 1000);

    EXPECT_EQ(seen.size(), 1000u);
    ReplyCell* last = replyCell(*page, 999);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->replyCellFrame().replyModel().content, "回复1000");
    // The last reply's button must show whole at the end, so the drag loop stopped because it
    // reached the last reply and not because it ran out of drags.
    EXPECT_TRUE(wholeInPage(*page, last->views().replyBtn));
    EXPECT_LE(page->tableView()->visibleCells().size(), 12u);
    // The reply's own button answers it.
    ASSERT_TRUE(driver.tap(last->views().replyBtn));
    ASSERT_TRUE(page->saveComposeVC());
    // The compose screen's placeholder is "回复" followed by the creator's name from replies().
    EXPECT_EQ(page->saveComposeVC()->placeHolder, "回复小鹿");
}

TEST_F(TopicPage, APullDownOfTheSameRepliesKeepsTheShownCells) {
    scriptJson("getTopicDetail", ok(topicDetail("茶", "")));
    scriptJson("getComments", ok(replies(1, 30)));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 30; }));
    driver.settle();
    // QPointer goes null when the QObject it tracks is deleted, so equal lists after the reload
    // mean the very same cells stayed on screen, not new cells in their places.
    std::vector<QPointer<ui::TableViewCell>> before;
    for (ui::TableViewCell* cell : page->tableView()->visibleCells())
        before.emplace_back(cell);
    ASSERT_FALSE(before.empty());
    // The request count taken before the pull-down lets the wait below require a new request
    // rather than the first one.
    const int asked = sandbox().requestCount("getComments");

    page->pager()->beginRefreshing();
    ASSERT_TRUE(driver.waitUntil([&] {
        return sandbox().requestCount("getComments") > asked &&
               !page->tableView()->visibleCells().empty() && rows() == 30;
    }));
    driver.settle();

    std::vector<QPointer<ui::TableViewCell>> after;
    for (ui::TableViewCell* cell : page->tableView()->visibleCells())
        after.emplace_back(cell);
    EXPECT_EQ(after, before);
}

// The comment bar and the scroll view's extent depend on the detail's reply. Before the reply, the
// bar's text is absent and the scroll view reaches the view's bottom. After it, the scroll view
// ends where the bar begins.
TEST_F(TopicPage, TheCommentBarWaitsForTheTopicsDetail) {
    sandbox().scriptOnce("getTopicDetail", [] {
        sandbox::Reply slow = sandbox::Reply::json(ok(topicDetail("茶", "")));
        slow.delayMs = 600;
        return slow;
    }());
    Topic topic;
    topic.tid = 5;
    // The page is built directly, so the 600 ms reply scripted above answers its first detail
    // request.
    page = std::make_shared<VoteDetailVC2>(topic, "7");
    nav = driver.showInNavigation(page);
    driver.settle();
    EXPECT_FALSE(driver.hasText("写评论"));
    EXPECT_EQ(page->scrollView()->frame().maxY(), page->view()->bounds().height());

    ASSERT_TRUE(driver.waitUntil([&] { return page->voteHeaderView() != nullptr; }));
    driver.settle();
    EXPECT_TRUE(driver.hasText("写评论"));
    EXPECT_EQ(page->scrollView()->frame().maxY(), page->footerToCommentView()->frame().minY());
}

// Each case is a different kind of failed detail reply. Every one must leave exactly one request,
// no vote header, and the comment bar shown with the scroll view ending above it.
TEST_F(TopicPage, AFirstDetailThatFailsShowsTheCommentBarAsForATopicWithoutAVote) {
    // Every way the page's first "getTopicDetail" can end without a detail. The lost log-in
    // comes last: it forgets the member.
    const auto body = [](const QByteArray& text) {
        // A reply with only its body set and every other field left at its default.
        sandbox::Reply reply;
        reply.body = text;
        return reply;
    };
    struct Case {
        const char* outcome;
        sandbox::Reply reply;
    };
    const std::vector<Case> cases = {
        {"failure on the way", sandbox::Reply::text(500, "服务器错误")},
        {"not JSON", body("<html>维护中</html>")},
        {"a code that is no number", body(R"({"code":"x","txt":"","data":{}})")},
        {"refusal", sandbox::Reply::json({{"code", 0}, {"txt", "话题不存在"}})},
        {"another code", sandbox::Reply::json({{"code", 2}, {"txt", ""}})},
        {"lost log-in", sandbox::Reply::json({{"code", -1}, {"txt", "登录已过期"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // Clearing the recorded requests for each case makes the count of 1 below apply to this
        // case alone.
        sandbox().clearRequests();
        sandbox::Reply delayed = c.reply;
        // The 300 ms delay leaves time to check that the bar stays hidden while the request is
        // pending.
        delayed.delayMs = 300;
        sandbox().scriptOnce("getTopicDetail", delayed);
        Topic topic;
        topic.tid = 5;
        page = std::make_shared<VoteDetailVC2>(topic, "7");
        nav = driver.showInNavigation(page);
        driver.settle();
        EXPECT_TRUE(page->footerToCommentView()->isHidden()) << "hidden while it is under way";

        ASSERT_TRUE(driver.waitUntil([&] { return !page->footerToCommentView()->isHidden(); }));
        EXPECT_EQ(sandbox().requestCount("getTopicDetail"), 1);
        EXPECT_EQ(page->voteHeaderView(), nullptr);
        EXPECT_TRUE(driver.hasText("写评论"));
        EXPECT_EQ(page->scrollView()->frame().maxY(), page->footerToCommentView()->frame().minY());
    }
}

TEST_F(TopicPage, TheNextAppearanceAfterAFailedDetailAsksAgainAndAnOpenVoteHidesTheBar) {
    // The one-off 500 answers the first detail request. The scripted poll detail answers every
    // later one.
    sandbox().scriptOnce("getTopicDetail", sandbox::Reply::text(500, "服务器错误"));
    scriptJson("getTopicDetail",
               ok(topicDetail("茶", "", poll(1, 0, 0, {option(1, "绿茶"), option(2, "红茶")}))));
    Topic topic;
    topic.tid = 5;
    page = std::make_shared<VoteDetailVC2>(topic, "7");
    nav = driver.showInNavigation(page);
    ASSERT_TRUE(driver.waitUntil([&] { return !page->footerToCommentView()->isHidden(); }));

    // Pushing and then popping a plain controller makes the page disappear and appear again, and
    // that second appearance must ask for the detail again.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    driver.settle();
    nav->popViewControllerAnimated(false);

    // The detail with a poll produces a vote header, and with it the bar is hidden and the scroll
    // view runs to the view's bottom.
    ASSERT_TRUE(driver.waitUntil([&] { return page->voteHeaderView() != nullptr; }));
    EXPECT_EQ(sandbox().requestCount("getTopicDetail"), 2);
    EXPECT_TRUE(page->footerToCommentView()->isHidden());
    EXPECT_EQ(page->scrollView()->frame().maxY(), page->view()->bounds().height());
}

TEST_F(TopicPage, TheLastReplyIsReachableWhenTheHeaderMeasuresAfterTheReplies) {
    sandbox().scriptOnce("getTopicDetail", [&] {
        sandbox::Reply slow = sandbox::Reply::json(ok(topicDetail("茶", "<p>说说看</p>")));
        slow.delayMs = 500;
        return slow;
    }());
    scriptJson("getComments", ok(replies(1, 3)));
    Topic topic;
    topic.tid = 5;
    page = std::make_shared<VoteDetailVC2>(topic, "7");
    nav = driver.showInNavigation(page);
    nav->navigationBar()->setTranslucent(false);
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 3; }));
    // The replies arrive while the 500 ms detail is still pending, so the header has no height
    // yet.
    EXPECT_EQ(page->headerViewHeight(), 0);
    ASSERT_TRUE(waitForHeaderMeasured());

    // Later reports of the header's height (its description grows as its pictures load), each
    // with the page short of the screen's height.
    for (double height : {120.0, 160.0, 60.0}) {
        ui::Rect frame = page->voteHeaderView()->frame();
        frame.size.height = height;
        page->voteHeaderView()->setFrame(frame);
        // The header's frame is set first and then the new height is reported to the page, in that
        // order.
        page->shouldChangeHeaderViewHeight(height);
        driver.settle();
        // The table must sit directly below the header at every reported height, whether the
        // header grows or shrinks.
        EXPECT_EQ(page->tableView()->frame().y(), height);

        dragToLastReply(driver, *page, 10);

        ReplyCell* last = replyCell(*page, 2);
        ASSERT_TRUE(last) << height;
        EXPECT_TRUE(wholeInPage(*page, last->views().replyBtn)) << height;
        // Scrolling back to the top gives each height the same starting point for its drags.
        page->scrollView()->setContentOffset({0, 0});
    }
}

// The first expired log-in shows an alert with LoginFailureAlertTag. Confirming it presents the
// log-in screen and clears the token. After logging in again, the page's next expired reply must
// show a fresh alert of its own.
TEST_F(TopicPage, EachNewLogInHasItsOwnFirstLoginFailureAlert) {
    scriptJson("getTopicDetail", {{"code", -1}, {"txt", "登录已过期"}});
    openTopic();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->tag, BaseViewController::LoginFailureAlertTag);
    ASSERT_TRUE(driver.answerAlert("确认"));
    driver.settle();
    ASSERT_TRUE(page->presentedViewController() || nav->presentedViewController())
        << "the log-in screen is up";
    EXPECT_FALSE(Config::token().has_value());

    // The member logs in again and is back on the page, whose next request finds the log-in
    // expired once more.
    Config::setToken(QStringLiteral("tok-again"));
    // Dismissing the log-in screen brings the page back, and it sends its detail request a second
    // time.
    page->dismissViewControllerAnimated(false);
    driver.settle();
    ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount("getTopicDetail") == 2; }));

    ASSERT_TRUE(driver.waitForAlert()) << "the new log-in's failure is shown";
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("登录已过期"));
    // Exactly one alert: the new failure is shown once and not stacked on a leftover from the
    // first log-in.
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}
