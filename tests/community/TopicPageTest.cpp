// The topic page's replies: paging with its failures and superseded replies, and an expired
// log-in answered by both of the page's first requests.
#include "CommunityFixture.h"

#include "net/Config.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

namespace {

QJsonArray replies(int from, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"pid", from + i},
                                {"creator", 20001},
                                {"creator_name", "小鹿"},
                                {"content", QStringLiteral("回复%1").arg(from + i)}});
    return list;
}

class TopicPage : public CommunityFixture {
protected:
    int rows() const { return int(page->dataSource().size()); }
    QString lastContent() const { return page->dataSource().back().replyModel().content; }
};

} // namespace

TEST_F(TopicPage, PullUpAppendsTheNextPageAndAsksAgainAfterAFailure) {
    scriptJson("getTopicDetail", ok(topicDetail("茶", "")));
    scriptJson("getComments", ok(replies(1, 10)));
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 10; }));
    const auto first = sandbox().requestsFor("getComments").back();
    EXPECT_EQ(first.parameter("offset"), "0");
    EXPECT_EQ(first.parameter("rows"), "10");
    EXPECT_EQ(first.parameter("tid"), "5");

    scriptJson("getComments", {{"code", 1}}, 500);
    page->pager()->footerRefresh();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, "警告");
    ASSERT_TRUE(driver.answerAlert("确认"));
    EXPECT_EQ(rows(), 10);

    scriptJson("getComments", ok(replies(11, 3)));
    page->pager()->footerRefresh();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 13; }));
    EXPECT_EQ(sandbox().requestsFor("getComments").back().parameter("offset"), "10");
    EXPECT_EQ(lastContent(), "回复13");

    scriptJson("getComments", {{"code", 2}, {"txt", ""}, {"data", QJsonArray()}});
    page->pager()->footerRefresh();
    ASSERT_TRUE(driver.waitUntil(
        [&] { return sandbox().requestsFor("getComments").back().parameter("offset") == "20"; }));
    driver.settle();
    EXPECT_EQ(rows(), 13);
}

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
    ASSERT_TRUE(waitForRequest("getComments"));
    scriptJson("getComments", ok(replies(100, 2)));
    page->pager()->headerRefresh();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 2; }));
    // A next page asked for after the pull-down, answered well after the slow one: the slow page
    // has arrived by then and added nothing.
    sandbox().scriptOnce("getComments", [] {
        sandbox::Reply later = sandbox::Reply::json(ok(replies(300, 1)));
        later.delayMs = 800;
        return later;
    }());
    page->pager()->footerRefresh();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 3; }, 5000));
    EXPECT_EQ(page->dataSource()[1].replyModel().content, "回复101");
    EXPECT_EQ(lastContent(), "回复300");
}

TEST_F(TopicPage, ExpiredLogInAnsweredByBothFirstRequestsShowsOnePathAndForgetsIt) {
    scriptJson("getTopicDetail", {{"code", -1}, {"txt", "登录已过期"}});
    scriptJson("getComments", {{"code", -1}, {"txt", "登录已过期"}});
    openTopic();
    ASSERT_TRUE(driver.waitUntil([&] {
        return sandbox().requestCount("getTopicDetail") == 1 &&
               sandbox().requestCount("getComments") == 1;
    }));
    ASSERT_TRUE(driver.waitForAlert());
    driver.settle();
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(driver.answerAlert("确认"));
    driver.settle();
    EXPECT_FALSE(Config::token().has_value());
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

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
    page->dismissViewControllerAnimated(false);
    driver.settle();
    ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount("getTopicDetail") == 2; }));

    ASSERT_TRUE(driver.waitForAlert()) << "the new log-in's failure is shown";
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("登录已过期"));
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}
