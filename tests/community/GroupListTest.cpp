// The member's discussion groups: cards with their counters, the empty picture, the ways into a
// group's page and an expired log-in.
#include "CommunityFixture.h"

#include "community/NewDiscussionGroupVC.h"
#include "community/OverViewForOneGroup.h"
#include "community/TwoTitleButton.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "support/LocalZone.h"

#include <gtest/gtest.h>

namespace {

// The three counters fill the three buttons in order. Under the CST-8 zone, the start and end
// times are expected to show as "2015.06.01 ~ 2015.06.30".
QJsonObject group(int bid, const QString& subject, int replying, int asking, int replied) {
    return {{"bid", bid},
            {"subject", subject},
            {"start_time", 1433116800},
            {"end_time", 1435622400},
            {"auto_next", 1},
            {"replying", replying},
            {"asking", asking},
            {"replied", replied}};
}

// Code 2 is the "no group" answer: it hides the table and shows the empty picture, unlike a
// success with an empty array.
const QJsonObject kNoGroup{{"code", 2}, {"txt", "暂无讨论组"}};

class GroupList : public CommunityFixture {
protected:
    // The root is cleared before the list is released, then the base fixture tears down.
    void TearDown() override {
        driver.setRoot(nullptr);
        list.reset();
        CommunityFixture::TearDown();
    }

    void openList() {
        list = std::make_shared<NewDiscussionGroupVC>();
        list->setTitle(QStringLiteral("讨论组"));
        showUnderOpaqueBar(list);
    }
    // Counts the list's data array, not its visible cells.
    bool waitForRows(int rows) {
        return driver.waitUntil([&] { return int(list->DataArryM().size()) == rows; });
    }
    // Returns null when the row has no cell or the cell is not a group card.
    DiscussionGroupCell* card(int row) const {
        return dynamic_cast<DiscussionGroupCell*>(
            list->tableView()->cellForRowAtIndexPath({0, row}));
    }
    // Leaves the list for another screen and comes back to it: a new appearance.
    void reappear() {
        // Pushing and popping without animation makes the list appear again; each appearance sends
        // a new myLiveBbs request, which the tests count.
        nav->pushViewController(std::make_shared<ui::ViewController>(), false);
        driver.settle();
        nav->popViewControllerAnimated(false);
        driver.settle();
    }
    // Counts direct subviews of the list's view only. The tests use it to show that reappearing
    // never stacks a second empty picture.
    int emptyPictures() const {
        int count = 0;
        for (ui::View* child : list->view()->subviews())
            count += qobject_cast<NoDiscussionGroupView*>(child) != nullptr;
        return count;
    }

    std::shared_ptr<NewDiscussionGroupVC> list;
};

} // namespace

TEST_F(GroupList, ShowsACardPerGroupWithItsNamePeriodAndCounters) {
    // Fixes the local zone so that formatting the epoch times gives the same dates on any machine.
    support::LocalZone beijing("CST-8");
    scriptJson("myLiveBbs", ok(QJsonArray{group(31, "夏季饮料口味讨论", 4, 1, 12),
                                          group(27, "智能手表使用体验", 0, 0, 3)}));
    openList();
    ASSERT_TRUE(waitForRows(2));

    const auto request = sandbox().requestsFor("myLiveBbs").back();
    // Exactly these five parameters are sent, with paging fixed at offset 0 and 100 rows.
    EXPECT_EQ(request.parameters.keys(),
              (QStringList{"action", "duid", "offset", "rows", "token"}));
    EXPECT_EQ(request.parameter("token"), "tok-bbs");
    EXPECT_EQ(request.parameter("offset"), "0");
    EXPECT_EQ(request.parameter("rows"), "100");

    struct Row {
        QString title;
        QStringList counts; // 待回复, 追问, 已回复
    };
    const std::vector<Row> rows = {{"夏季饮料口味讨论", {"4", "1", "12"}},
                                   {"智能手表使用体验", {"0", "0", "3"}}};
    for (int i = 0; i < int(rows.size()); ++i) {
        DiscussionGroupCell* cell = card(i);
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->titleLabel()->text(), rows[std::size_t(i)].title);
        EXPECT_EQ(cell->timeLabel()->text(), "2015.06.01 ~ 2015.06.30");
        // Centred on the card.
        EXPECT_DOUBLE_EQ(cell->titleLabel()->center().x, 160);
        // The order 待回复, 追问, 已回复 matches the replying, asking and replied fields.
        const std::vector<TwoTitleButton*> counters = {cell->replyingButton(), cell->askingButton(),
                                                       cell->replyedButton()};
        const QStringList titles = {"待回复", "追问", "已回复"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(counters[std::size_t(k)]->currentTitle(), titles[k]);
            EXPECT_EQ(counters[std::size_t(k)]->subTitleLabel()->text(),
                      rows[std::size_t(i)].counts[k]);
        }
        // Each card row is 220 points high.
        EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, i}).height(), 220);
    }

    // What the member sees: white names on the card picture, white counter strip below it.
    const QImage shot = driver.grab();
    // Maps points to image pixels; the y offset of 64 skips the bars. On a 2x grab, for example,
    // the point (20, 20) reads pixel (40, 168).
    const double scale = shot.width() / 320.0;
    const auto pixel = [&](double x, double y) {
        return shot.pixelColor(int(x * scale), int((64 + y) * scale));
    };
    const QColor picture = pixel(20, 20);
    EXPECT_GT(picture.red(), 200);
    EXPECT_LT(picture.green(), 160);
    // The point at y 210 lies in the counter strip near the bottom of the 220-point card.
    EXPECT_EQ(pixel(20, 210), QColor(Qt::white));
    // The hair line between 待回复 and 追问.
    const ui::Rect line = card(0)->leftSepLineLabel()->frame();
    // The 0.25 nudge keeps the sample inside the hair line's pixel column at any scale.
    EXPECT_EQ(pixel(line.x() + 0.25, 200), QColor(226, 226, 226));
}

TEST_F(GroupList, NoGroupShowsOneAnimatedPictureUntilGroupsArrive) {
    scriptJson("myLiveBbs", kNoGroup);
    openList();
    ASSERT_TRUE(driver.waitUntil([&] { return list->noDiscussionGroupView() != nullptr; }));
    NoDiscussionGroupView* empty = list->noDiscussionGroupView();
    EXPECT_TRUE(list->tableView()->isHidden());
    // In the screen's coordinates, shown from under the bars to the view's foot.
    EXPECT_EQ(empty->frame(), (ui::Rect{0, 0, 320, 504}));
    EXPECT_EQ(empty->bounds(), (ui::Rect{0, 64, 320, 504}));
    EXPECT_EQ(empty->textLabel()->text(), "高额奖励的产品试用活动会显示在这里");
    // The circles grow one after another to their sizes.
    ASSERT_TRUE(driver.waitUntil([&] { return !empty->circle(3)->isHidden(); }));
    EXPECT_EQ(empty->circle(0)->frame().size, (ui::Size{64, 67}));
    EXPECT_EQ(empty->circle(3)->frame().size, (ui::Size{75, 75}));

    // While the server still reports no group, appearing again sends a second request yet leaves
    // one picture.
    reappear();
    ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount("myLiveBbs") == 2; }));
    driver.settle();
    EXPECT_EQ(emptyPictures(), 1);

    scriptJson("myLiveBbs", ok(QJsonArray{group(31, "夏季饮料口味讨论", 1, 0, 0)}));
    // Once groups arrive, the picture is removed and the table is shown again.
    reappear();
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(emptyPictures(), 0);
    EXPECT_FALSE(list->tableView()->isHidden());
    EXPECT_TRUE(driver.hasText("夏季饮料口味讨论"));
}

TEST_F(GroupList, EmptyListOfGroupsIsAnEmptyTableWithoutThePicture) {
    scriptJson("myLiveBbs", ok(QJsonArray{group(31, "夏季饮料口味讨论", 1, 0, 0)}));
    openList();
    ASSERT_TRUE(waitForRows(1));
    // A success with an empty array is not code 2: the table stays visible, with no rows and no
    // picture.
    scriptJson("myLiveBbs", ok(QJsonArray()));
    reappear();
    ASSERT_TRUE(waitForRows(0));
    EXPECT_FALSE(list->tableView()->isHidden());
    EXPECT_EQ(emptyPictures(), 0);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(GroupList, CardAndCountersOpenTheGroupOnTheirListAndComingBackRefreshesTheCounters) {
    scriptJson("myLiveBbs", ok(QJsonArray{group(31, "夏季饮料口味讨论", 4, 1, 12)}));
    const QJsonObject emptyList = ok(QJsonObject{{"list", QJsonArray()}});
    // Every list a group page can open answers empty, so each case only checks which request was
    // sent.
    for (const char* action : {"getReplyingTopics", "getAskingList", "getRepliedTopics"})
        scriptJson(action, emptyList);
    openList();
    ASSERT_TRUE(waitForRows(1));

    struct Case {
        QString what;
        std::function<bool()> tap;
        int segment;
        QString action;
    };
    const std::vector<Case> cases = {
        {"card",
         [&] {
             return driver.tapRow(list->tableView(), {0, 0});
         },
         0, "getReplyingTopics"},
        {"待回复", [&] { return driver.tap(card(0)->replyingButton()); }, 0, "getReplyingTopics"},
        {"追问", [&] { return driver.tap(card(0)->askingButton()); }, 1, "getAskingList"},
        {"已回复", [&] { return driver.tap(card(0)->replyedButton()); }, 2, "getRepliedTopics"},
    };
    for (const Case& c : cases) {
        const int loads = sandbox().requestCount("myLiveBbs");
        const int before = sandbox().requestCount(c.action);
        // Scripted before the tap, so the reload when the list comes back serves 13 in the 已回复
        // counter, which shows that the counters were refreshed.
        scriptJson("myLiveBbs", ok(QJsonArray{group(31, "夏季饮料口味讨论", 3, 0, 13)}));
        ASSERT_TRUE(c.tap()) << c.what.toStdString();
        driver.settle();

        auto page = std::dynamic_pointer_cast<OverViewForOneGroup>(nav->topViewController());
        ASSERT_TRUE(page) << c.what.toStdString();
        EXPECT_EQ(page->title(), "夏季饮料口味讨论");
        EXPECT_EQ(page->currenSegmentIndex(), c.segment) << c.what.toStdString();
        ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount(c.action) > before; }));
        // The group page loads its list for the tapped group's bid.
        EXPECT_EQ(sandbox().requestsFor(c.action).back().parameter("bid"), "31");

        ASSERT_TRUE(driver.tap(driver.findByObjectName("backButton")));
        driver.settle();
        ASSERT_EQ(nav->topViewController(), list);
        ASSERT_TRUE(driver.waitUntil([&] { return sandbox().requestCount("myLiveBbs") > loads; }));
        ASSERT_TRUE(driver.waitUntil(
            [&] { return card(0) && card(0)->replyedButton()->subTitleLabel()->text() == "13"; }));
        // Puts the script back to the first counters before the next case.
        scriptJson("myLiveBbs", ok(QJsonArray{group(31, "夏季饮料口味讨论", 4, 1, 12)}));
    }
}

TEST_F(GroupList, ExpiredLogInForgetsItAndPresentsTheLogInScreen) {
    // Both -1 and -2 are treated as an expired log-in.
    for (const int code : {-1, -2}) {
        Config::setToken("tok-bbs");
        ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("120"),
                                                           keys::survey_point);
        scriptJson("myLiveBbs", {{"code", code}, {"txt", "登录已过期"}});
        openList();
        ASSERT_TRUE(driver.waitForAlert()) << code;
        EXPECT_EQ(driver.topAlert()->title, "警告");
        EXPECT_EQ(driver.topAlert()->message, "登录已过期");
        ASSERT_TRUE(driver.answerAlert("确认"));
        driver.settle();
        EXPECT_FALSE(Config::token().has_value()) << code;
        EXPECT_FALSE(ns::UserDefaults::standardUserDefaults().objectForKey(keys::survey_point))
            << code;
        // The log-in screen is presented over the navigation rather than pushed, and the list's
        // data is emptied.
        auto presented =
            std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
        ASSERT_TRUE(presented) << code;
        EXPECT_EQ(presented->topViewController()->title(), "登录");
        EXPECT_TRUE(list->DataArryM().empty());
        // The root is cleared so the next code starts from a freshly opened list.
        driver.setRoot(nullptr);
        driver.settle();
    }
}

TEST_F(GroupList, WithoutALogInNothingIsSentAndATransportFailureShowsItsText) {
    // Without a token, opening the list sends nothing.
    Config::removeToken();
    openList();
    driver.settle();
    EXPECT_EQ(sandbox().requestCount("myLiveBbs"), 0);

    Config::setToken("tok-bbs");
    scriptJson("myLiveBbs", {{"code", 1}}, 500);
    reappear();
    // A 500 answer shows its error text, without leaving rows or an empty picture.
    EXPECT_TRUE(driver.waitUntil(
        [&] { return driver.hasText("Request failed: internal server error (500)"); }));
    EXPECT_TRUE(list->DataArryM().empty());
    EXPECT_EQ(list->noDiscussionGroupView(), nullptr);
}
