// One group's page: its three lists with paging, empty states, dropped late replies, the end of
// every pull, and the rows that open a topic's page or a follow-up's thread.
#include "CommunityFixture.h"

#include "community/DiscussionDetailVC.h"
#include "community/FurtherInforCell.h"
#include "community/OverViewForOneGroup.h"
#include "community/ReplyRelatedCell.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "sandbox/Discussion.h"
#include "sandbox/DiscussionGroups.h"
#include "support/ListScreen.h"

#include <gtest/gtest.h>

namespace {

const QString kSandboxData = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");
// Indexed by segment: 0 asks for topics to reply to, 1 for follow-ups, 2 for replied topics.
const QStringList kActions = {"getReplyingTopics", "getAskingList", "getRepliedTopics"};

// Builds a successful reply (code 1) holding `count` topics numbered from `from`; topics(101, 30)
// gives tids 101 to 130 with subjects 话题101 to 话题130.
QJsonObject topics(int from, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"tid", from + i},
                                {"subject", QStringLiteral("话题%1").arg(from + i)},
                                {"start_time", 0},
                                {"end_time", 0},
                                {"has_ps", 0}});
    return {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"list", list}}}};
}

class GroupTopics : public CommunityFixture {
protected:
    void TearDown() override {
        // The window drops the page before the test's own reference does.
        driver.setRoot(nullptr);
        group.reset();
        CommunityFixture::TearDown();
    }

    // The demo's groups, topics and replies, as scripts/run serves them.
    void useDemoData() {
        // Scripts already set are cleared so the demo handlers alone answer; cases that script a
        // reply first skip this.
        sandbox().clearScripts();
        sandbox::DiscussionGroups::installOn(sandbox(), kSandboxData);
        sandbox::Discussion::installOn(sandbox(), kSandboxData + "/discussion");
    }
    void openGroup(int bid, int segment) {
        DiscussionGroup g;
        g.bid = bid;
        g.subject = QStringLiteral("夏季饮料口味讨论");
        group = std::make_shared<OverViewForOneGroup>();
        group->setDiscussionGroup(g);
        // The segment is set before the page is shown, so its first load asks for that segment's
        // list.
        group->setSegmentIndex(segment);
        group->setTitle(g.subject);
        showUnderOpaqueBar(group);
    }
    // Row count of the page's model for `segment`; any index past 1 counts the replied list.
    int rows(int segment) const {
        switch (segment) {
        case 0:
            return int(group->waitingForReplyM().size());
        case 1:
            return int(group->furtherInforM().size());
        default:
            return int(group->repliedM().size());
        }
    }
    // The shown segment's list has `count` rows, in the table too, and no refresh runs.
    bool waitForRows(int segment, int count, int timeoutMs = 5000,
                     std::source_location where = std::source_location::current()) {
        // Both the table's rows and the model's array must reach `count`; a table that still shows
        // old rows fails it.
        return support::waitForRows(driver, group->tableView(), count, timeoutMs, where) &&
               rows(segment) == count;
    }
    bool refreshing() const { return support::refreshing(group->tableView()); }
    bool pictureShows(const QString& text) const {
        // True only while the placeholder is visible and carries exactly `text`.
        return !group->nothingToShowView()->isHidden() &&
               group->nothingToShowLabel()->text() == text;
    }
    bool tapSegment(int index) const {
        return group->segementHeader()->segementControl()->tapSegment(index);
    }

    std::shared_ptr<OverViewForOneGroup> group;
};

} // namespace

TEST_F(GroupTopics, OpensOnTheGivenSegmentAndAsksForThatListOnly) {
    useDemoData();
    struct Case {
        int segment;
        int rows;
    };
    // Group 31 in the demo holds 4 topics to reply to, 1 follow-up and 12 replied topics.
    for (const Case& c : std::vector<Case>{{0, 4}, {1, 1}, {2, 12}}) {
        sandbox().clearRequests();
        openGroup(31, c.segment);
        ASSERT_TRUE(waitForRows(c.segment, c.rows)) << c.segment;
        EXPECT_EQ(group->segementHeader()->segementControl()->selectedSegmentIndex(), c.segment);
        EXPECT_EQ(group->tableView()->numberOfRowsInSection(0), c.rows);

        const QString action = kActions[c.segment];
        const auto request = sandbox().requestsFor(action).back();
        // The first page request carries exactly these six parameters.
        EXPECT_EQ(request.parameters.keys(),
                  (QStringList{"action", "bid", "duid", "offset", "rows", "token"}));
        EXPECT_EQ(request.parameter("bid"), "31");
        EXPECT_EQ(request.parameter("offset"), "0");
        EXPECT_EQ(request.parameter("rows"), "100");
        EXPECT_EQ(request.parameter("token"), "tok-bbs");
        // Fewer than a hundred: the whole list is in, and no pull asks for more.
        EXPECT_FALSE(support::hasLoadMore(group->tableView()));
        // Settling first gives a stray request for another segment time to go out before the
        // counts are checked.
        driver.settle();
        for (const QString& other : kActions)
            EXPECT_EQ(sandbox().requestCount(other), other == action ? 1 : 0)
                << c.segment << " " << other.toStdString();
        EXPECT_FALSE(refreshing());
        // Each case opens a new page, so the old one leaves the window first.
        driver.setRoot(nullptr);
    }
}

TEST_F(GroupTopics, OnlyAFullPageOfAHundredAsksForTheNextOne) {
    useDemoData();
    // Scripted replies are used in order: the first request gets 100 topics, the second 30.
    sandbox().scriptOnce("getRepliedTopics", sandbox::Reply::json(topics(1, 100)));
    sandbox().scriptOnce("getRepliedTopics", sandbox::Reply::json(topics(101, 30)));
    openGroup(31, 2);
    ASSERT_TRUE(waitForRows(2, 100));
    ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
    // 100 rows equal the page size asked for, so a pull-up footer is offered.
    ASSERT_TRUE(support::hasLoadMore(group->tableView()));

    ASSERT_TRUE(support::pullUp(driver, group->tableView()));
    ASSERT_TRUE(waitForRows(2, 130));
    const auto next = sandbox().requestsFor("getRepliedTopics").back();
    // The next page starts at offset 100, the number of rows already held, and still asks for 100.
    EXPECT_EQ(next.parameter("offset"), "100");
    EXPECT_EQ(next.parameter("rows"), "100");
    EXPECT_EQ(group->repliedM().back().topic().subject, "话题130");
    // Thirty is not a full page: nothing more is asked for.
    ASSERT_TRUE(driver.waitUntil([&] { return !support::hasLoadMore(group->tableView()); }));
    // The replied list's pager reports page 1 after the two loads, and no third request goes out.
    EXPECT_EQ(group->pager(2).page(), 1);
    EXPECT_EQ(sandbox().requestCount("getRepliedTopics"), 2);

    // A pull-down starts over from the first row: the demo's twelve, still no footer.
    group->headerRefresh();
    // The two scripted replies are used up, so the demo handler answers the restart with its 12
    // topics and offset 0.
    ASSERT_TRUE(driver.waitUntil([&] { return !refreshing() && rows(2) == 12; }));
    EXPECT_EQ(sandbox().requestsFor("getRepliedTopics").back().parameter("offset"), "0");
    EXPECT_FALSE(support::hasLoadMore(group->tableView()));
}

TEST_F(GroupTopics, EmptyListShowsItsTextOnlyWhileItsSegmentIsShown) {
    useDemoData();
    openGroup(27, 0);
    // Group 27 has no topics to reply to, so segment 0 shows its placeholder text.
    ASSERT_TRUE(driver.waitUntil([&] { return pictureShows("暂时没有可回复话题"); }));
    EXPECT_EQ(group->nothingToShow()->frame(), (ui::Rect{110, 100, 100, 100}));

    ASSERT_TRUE(tapSegment(2));
    // The placeholder is hidden at the tap itself, before the replied list has arrived.
    EXPECT_TRUE(group->nothingToShowView()->isHidden());
    ASSERT_TRUE(waitForRows(2, 3));
    driver.settle();
    EXPECT_TRUE(group->nothingToShowView()->isHidden());
    EXPECT_TRUE(driver.hasText("续航表现如何"));

    ASSERT_TRUE(tapSegment(1));
    // Group 27 also has no follow-ups, so segment 1 brings the placeholder back with that
    // segment's own text.
    ASSERT_TRUE(driver.waitUntil([&] { return pictureShows("暂时没有追问话题"); }));
    EXPECT_TRUE(driver.hasText("暂时没有追问话题"));
}

TEST_F(GroupTopics, LateReplyForASegmentNoLongerShownChangesNothing) {
    struct Case {
        const char* name;
        QJsonObject late;
    };
    // An empty-list reply, a page of rows and a lost login, each arriving for the segment the
    // member has left.
    const std::vector<Case> cases = {
        {"empty", {{"code", 2}, {"txt", "没有更多了"}}},
        {"rows", topics(100, 2)},
        {"expired", {{"code", -1}, {"txt", "登录已过期"}}},
    };
    for (const Case& c : cases) {
        sandbox::Reply slow = sandbox::Reply::json(c.late);
        // The slow reply lands at 400 ms, after the tap to segment 2 but before that segment's own
        // reply at 800 ms.
        slow.delayMs = 400;
        sandbox().scriptOnce("getReplyingTopics", slow);
        sandbox::Reply later = sandbox::Reply::json(topics(1, 3));
        later.delayMs = 800;
        sandbox().scriptOnce("getRepliedTopics", later);
        openGroup(31, 0);
        ASSERT_TRUE(waitForRequest("getReplyingTopics")) << c.name;

        ASSERT_TRUE(tapSegment(2));
        // The replied list comes well after the slow one: by then that has arrived.
        ASSERT_TRUE(waitForRows(2, 3, 5000)) << c.name;
        driver.settle();
        // Nothing from the late reply shows: no rows in segment 0, no placeholder, no alert even
        // for an expired login, and only the three replied topics in the table.
        EXPECT_EQ(rows(0), 0) << c.name;
        EXPECT_TRUE(group->nothingToShowView()->isHidden()) << c.name;
        EXPECT_FALSE(driver.topAlert()) << c.name;
        EXPECT_EQ(group->tableView()->numberOfRowsInSection(0), 3) << c.name;
        EXPECT_FALSE(refreshing()) << c.name;
        driver.setRoot(nullptr);
        // Requests from this case are cleared, so the next case's wait sees only its own request.
        sandbox().clearRequests();
    }
}

TEST_F(GroupTopics, SwitchingBackShowsTheKeptRowsAtOnceThenLoadsThemAgain) {
    useDemoData();
    openGroup(31, 0);
    ASSERT_TRUE(waitForRows(0, 4));
    ASSERT_TRUE(tapSegment(2));
    ASSERT_TRUE(waitForRows(2, 12));

    ASSERT_TRUE(tapSegment(0));
    // The four kept rows are shown at once on switching back, before any reply comes.
    EXPECT_EQ(group->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_TRUE(driver.hasText("早餐习惯调查"));
    // A second request for the list shows the kept rows are loaded again as well.
    ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount("getReplyingTopics") == 2; }));
    ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
    EXPECT_EQ(rows(0), 4);
}

TEST_F(GroupTopics, EveryPullEndsWhateverItsOutcome) {
    struct Case {
        const char* name;
        QJsonObject body;
        int status;
        bool loggedIn;
        QString alert;  // the alert shown, if any
        QString notice; // a text shown, if any
    };
    // Two lost-login codes that raise an alert, a server error that shows its text, a refusal with
    // code 0 that shows nothing, and no token at all.
    const std::vector<Case> cases = {
        {"code -1", {{"code", -1}, {"txt", "登录已过期"}}, 200, true, "警告", {}},
        {"code -2", {{"code", -2}, {"txt", "已在其他设备登录"}}, 200, true, "警告", {}},
        {"transport", {{"code", 1}}, 500, true, {}, "Request failed: internal server error (500)"},
        {"code 0", {{"code", 0}, {"txt", "忙"}}, 200, true, {}, {}},
        {"no token", {}, 200, false, {}, {}},
    };
    auto& store = ns::UserDefaults::standardUserDefaults();
    for (const Case& c : cases) {
        sandbox().clearRequests();
        if (c.loggedIn)
            Config::setToken("tok-bbs");
        else
            Config::removeToken();
        // A stored survey value that a lost login is expected to remove.
        store.setObject(QStringLiteral("120"), keys::survey_point);
        scriptJson("getAskingList", c.body, c.status);
        openGroup(31, 1);
        // Without a token the test does not wait for a request; it only waits for the pull to end.
        if (c.loggedIn) {
            ASSERT_TRUE(waitForRequest("getAskingList")) << c.name;
        }
        ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); })) << c.name;
        EXPECT_TRUE(group->furtherInforM().empty()) << c.name;
        if (!c.notice.isEmpty()) {
            EXPECT_TRUE(driver.waitUntil([&] { return driver.hasText(c.notice); })) << c.name;
        }
        if (c.alert.isEmpty()) {
            EXPECT_FALSE(driver.topAlert()) << c.name;
        } else {
            ASSERT_TRUE(driver.waitForAlert()) << c.name;
            EXPECT_EQ(driver.topAlert()->title, c.alert);
            EXPECT_EQ(driver.topAlert()->tag, BaseViewController::LoginFailureAlertTag);
            ASSERT_TRUE(driver.answerAlert("确认"));
            driver.settle();
            // Confirming the lost-login alert removes both the token and the stored survey value.
            EXPECT_FALSE(Config::token()) << c.name;
            EXPECT_FALSE(store.objectForKey(keys::survey_point)) << c.name;
        }
        // The member may pull again.
        if (c.loggedIn && c.alert.isEmpty()) {
            scriptJson("getAskingList", ok(QJsonObject{{"list", QJsonArray()}}));
            group->headerRefresh();
            ASSERT_TRUE(driver.waitUntil([&] { return pictureShows("暂时没有追问话题"); }))
                << c.name;
            EXPECT_FALSE(refreshing());
        }
        // The page leaves the window and its work settles before the next case sets a token.
        driver.setRoot(nullptr);
        driver.settle();
    }
}

TEST_F(GroupTopics, TopicRowOpensItsPageAndFollowUpRowItsThreadWithTheGroupId) {
    useDemoData();
    openGroup(31, 0);
    ASSERT_TRUE(waitForRows(0, 4));
    // The first demo topic to reply to is tid 6; its page is opened with the group's id as a
    // string.
    ASSERT_TRUE(driver.tapRow(group->tableView(), {0, 0}));
    driver.settle();
    auto topicPage = std::dynamic_pointer_cast<VoteDetailVC2>(nav->topViewController());
    ASSERT_TRUE(topicPage);
    EXPECT_EQ(topicPage->topic().tid, 6);
    EXPECT_EQ(topicPage->topic().subject, "早餐习惯调查");
    EXPECT_EQ(topicPage->bbsID(), "31");
    ASSERT_TRUE(waitForRequest("getTopicDetail"));
    EXPECT_EQ(sandbox().requestsFor("getTopicDetail").back().parameter("tid"), "6");

    nav->popViewControllerAnimated(false);
    driver.settle();
    ASSERT_TRUE(tapSegment(1));
    ASSERT_TRUE(waitForRows(1, 1));
    auto* row = dynamic_cast<FurtherInforCell*>(group->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->holderLabel()->text(), "主持人");
    EXPECT_EQ(row->contentLabel()->text(), "如果减少盐的用量，你会更喜欢吗？");
    // The follow-up row opens its thread with parent post 502, comment 603 and the topic it
    // belongs to.
    ASSERT_TRUE(driver.tapRow(group->tableView(), {0, 0}));
    driver.settle();
    auto thread = std::dynamic_pointer_cast<DiscussionDetailVC>(nav->topViewController());
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->parent_post_id(), "502");
    EXPECT_EQ(thread->pid(), 603);
    EXPECT_EQ(thread->bbsID(), "31");
    EXPECT_EQ(thread->askingModel().tid, 5);
    EXPECT_EQ(thread->askingModel().subject, "新口味奶茶试饮感受");
    EXPECT_EQ(thread->askingModel().creator, 30001);
}

TEST_F(GroupTopics, TopicRowsShowTheVoteMarkOnlyForATopicWithAVote) {
    useDemoData();
    openGroup(31, 0);
    ASSERT_TRUE(waitForRows(0, 4));
    ASSERT_TRUE(driver.waitUntil([&] { return !refreshing(); }));
    driver.settle();
    const QImage shot = driver.grab();
    // Screen-grab pixels per point, since the page is laid out on a 320-point-wide screen.
    const double scale = shot.width() / 320.0;
    // Topics 6, 7 and 9 carry a vote; topic 8 does not.
    const std::vector<bool> votes = {true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        auto* cell =
            dynamic_cast<ReplyRelatedCell*>(group->tableView()->cellForRowAtIndexPath({0, i}));
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->VoteIndicatorImage()->isHidden(), !votes[std::size_t(i)]) << i;
        const ui::Rect mark = cell->VoteIndicatorImage()->convertRectToView(
            cell->VoteIndicatorImage()->bounds(), nullptr);
        // The middle bar of the mark, in the application red when shown; the white card if not.
        const QColor seen =
            shot.pixelColor(int((mark.x() + 7.5) * scale), int((mark.y() + 10) * scale));
        EXPECT_EQ(seen, votes[std::size_t(i)] ? QColor(243, 74, 81) : QColor(Qt::white)) << i;
    }
}

TEST_F(GroupTopics, ReplyArrivingAfterThePagesViewsWentChangesNothing) {
    sandbox::Reply slow = sandbox::Reply::json(topics(1, 3));
    slow.delayMs = 300;
    sandbox().scriptOnce("getReplyingTopics", slow);
    openGroup(31, 0);
    ASSERT_TRUE(waitForRequest("getReplyingTopics"));
    // The window lets the page go; the test still holds it.
    driver.setRoot(nullptr);
    nav.reset();
    driver.settle();

    // A request answered well after the list: when it is back, the list's reply has come too.
    sandbox::Reply later = sandbox::Reply::json(ok(QJsonObject()));
    later.delayMs = 700;
    sandbox().scriptOnce("getComments", later);
    bool back = false;
    PMHttpTool::send(nullptr, PMHttpTool::Road::Overlay, RequestParams::member("getComments"),
                     {.success = [&](const ServerReply&) { back = true; },
                      .onLoginLost = [&](const ServerReply&) { back = true; },
                      .onTransportFailed = [&](const ns::HttpError&) { back = true; }});
    ASSERT_TRUE(driver.waitUntil([&] { return back; }));
    driver.settle();
    // The reply that came after the views were gone added no rows to the page.
    EXPECT_EQ(rows(0), 0);
}
