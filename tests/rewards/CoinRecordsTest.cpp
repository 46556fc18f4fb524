/*
 * Checks the coin records list against a scripted sandbox server. It covers paging by ten through
 * pull-ups, reloading from offset 0 on a pull-down, retrying a failed page, and the text, colour,
 * icon and frames of credit and debit rows. It also covers the no-token path to the log-in screen
 * and rows that grow with long text. The fixture shows a root screen in a tab and navigation host
 * and pushes the records screen over it. Replies queued with scriptOnce answer the following
 * requests in order, and waitFor polls until the request count, the row count and the refresh
 * state all match.
 */
#include "net/Config.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "rewards/AccountViewController.h"
#include "rewards/RewardsDetailCell.h"
#include "support/KeptScreenshot.h"
#include "support/ListScreen.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString kRecords = QStringLiteral("myReward");

// Builds one record with a remark numbered i. The point may be any JSON value, so tests can feed
// numbers, strings, zero or null.
QJsonObject record(int i, const QJsonValue& point) {
    return {{"remark", QStringLiteral("记录%1").arg(i)},
            {"add_datetime", "2015-06-12 14:32:08"},
            {"point", point}};
}

// Builds count records numbered from `from`. Odd numbers get 30 points and even ones -200, so
// records(1, 3) gives 30, -200, 30.
QJsonArray records(int from, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(record(from + i, (from + i) % 2 ? 30 : -200));
    return list;
}

class CoinRecords : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // With a token set the screen sends its requests; the no-token test removes it again.
        Config::setToken(QStringLiteral("tok-coins"));
    }
    void TearDown() override {
        // The screen is dropped before the host closes, and the sandbox fixture is torn down last.
        screen.reset();
        host.close(driver);
        SandboxFixture::TearDown();
    }
    void open() {
        auto root = std::make_shared<ui::ViewController>();
        root->setTitle(QStringLiteral("首页"));
        // Pushing without animation and then settling lets the screen's first load start from a
        // laid-out view.
        host.show(driver, root);
        screen = std::make_shared<AccountViewController>();
        screen->setTitle(QStringLiteral("金币明细"));
        screen->setHidesBottomBarWhenPushed(true);
        host.nav->pushViewController(screen, false);
        driver.settle();
    }
    int rows() const { return int(screen->dataArray().size()); }
    // True once at least `requests` requests have reached the sandbox, the list holds exactly
    // rowCount rows and the table is not refreshing.
    bool waitFor(int requests, int rowCount) {
        return driver.waitUntil([&] {
            return sandbox().requestCount(kRecords) >= requests && rows() == rowCount &&
                   !support::refreshing(screen->tableView());
        });
    }

    support::ScreenDriver driver;
    support::TabStackHost host;
    std::shared_ptr<AccountViewController> screen;
};

} // namespace

TEST_F(CoinRecords, PagesByTenAndTheFooterComesBackAfterAPullDown) {
    // Four replies in order: a full page of 10, a short page of 3, code 2 (which the screen shows
    // as the no-more-records notice), and 2 rows for the pull-down.
    sandbox().scriptOnce(kRecords, sandbox::Reply::json({{"code", 1}, {"data", records(1, 10)}}));
    sandbox().scriptOnce(kRecords, sandbox::Reply::json({{"code", 1}, {"data", records(11, 3)}}));
    sandbox().scriptOnce(kRecords, sandbox::Reply::json({{"code", 2}, {"txt", ""}}));
    sandbox().scriptOnce(kRecords, sandbox::Reply::json({{"code", 1}, {"data", records(1, 2)}}));
    open();
    ASSERT_TRUE(waitFor(1, 10));
    const auto first = sandbox().requestsFor(kRecords).constFirst();
    EXPECT_EQ(first.parameter("token"), QStringLiteral("tok-coins"));
    EXPECT_EQ(first.parameter("offset"), QStringLiteral("0"));
    EXPECT_EQ(first.parameter("rows"), QStringLiteral("10"));

    // The short page is appended after offset 10, giving 13 rows.
    ASSERT_TRUE(support::pullUp(driver, screen->tableView()));
    ASSERT_TRUE(waitFor(2, 13));
    EXPECT_EQ(sandbox().requestsFor(kRecords).constLast().parameter("offset"),
              QStringLiteral("10"));

    // The code-2 reply adds no rows, shows the notice and removes the load-more footer.
    ASSERT_TRUE(support::pullUp(driver, screen->tableView()));
    ASSERT_TRUE(waitFor(3, 13));
    EXPECT_TRUE(driver.hasText(QStringLiteral("没有更多记录")));
    EXPECT_FALSE(support::hasLoadMore(screen->tableView()));

    // The pull-down asks from offset 0, replaces the list with the two new rows and brings the
    // footer back.
    support::pullDown(screen->tableView());
    ASSERT_TRUE(waitFor(4, 2));
    EXPECT_EQ(sandbox().requestsFor(kRecords).constLast().parameter("offset"), QStringLiteral("0"));
    EXPECT_TRUE(support::hasLoadMore(screen->tableView()));
}

TEST_F(CoinRecords, AFailedPageShowsTheErrorNoticeAndIsAskedForAgain) {
    sandbox().scriptOnce(kRecords, sandbox::Reply::json({{"code", 1}, {"data", records(1, 10)}}));
    sandbox::Reply failed = sandbox::Reply::json({{"code", 1}, {"data", records(11, 10)}});
    // The body is a valid page, but status 500 must make the screen treat the reply as failed and
    // keep 10 rows.
    failed.status = 500;
    sandbox().scriptOnce(kRecords, failed);
    sandbox().scriptOnce(kRecords, sandbox::Reply::json({{"code", 1}, {"data", records(11, 3)}}));
    open();
    ASSERT_TRUE(waitFor(1, 10));

    ASSERT_TRUE(support::loadMore(driver, screen->tableView()));
    ASSERT_TRUE(waitFor(2, 10));
    // The failure is shown as on-screen text, not as an alert.
    EXPECT_TRUE(driver.waitUntil([&] {
        return driver.hasText(QStringLiteral("Request failed: internal server error (500)"));
    }));
    EXPECT_FALSE(driver.topAlert().has_value());
    EXPECT_TRUE(support::hasLoadMore(screen->tableView()));

    // The retry asks for offset 10 again, so the failed page was never counted as loaded.
    ASSERT_TRUE(support::loadMore(driver, screen->tableView()));
    ASSERT_TRUE(waitFor(3, 13));
    EXPECT_EQ(sandbox().requestsFor(kRecords).constLast().parameter("offset"),
              QStringLiteral("10"));
}

TEST_F(CoinRecords, CreditsReadRedAndDebitsGreyWithTheirCoins) {
    // The points arrive as the number 30, the string "-200", 0 and null.
    scriptJson(kRecords, {{"code", 1},
                          {"data", QJsonArray{record(1, 30), record(2, "-200"), record(3, 0),
                                              record(4, QJsonValue::Null)}}});
    open();
    ASSERT_TRUE(waitFor(1, 4));
    driver.settle();
    struct Row {
        QString amount;
        ui::Color color;
        QString icon;
    };
    // Rows with 0 and null show "- 0" yet keep the credit colour and coin icon, so for these rows
    // the expected sign text and the colour disagree.
    const std::vector<Row> expected = {
        {"+ 30", ui::Color::rgb(243, 74, 81), "GoldCoinIcon"},
        {"- 200", ui::Color::lightGrayColor(), "UsedGoldCoinIcon"},
        {"- 0", ui::Color::rgb(243, 74, 81), "GoldCoinIcon"},
        {"- 0", ui::Color::rgb(243, 74, 81), "GoldCoinIcon"},
    };
    for (int i = 0; i < int(expected.size()); ++i) {
        auto* cell =
            dynamic_cast<RewardsDetailCell*>(screen->tableView()->cellForRowAtIndexPath({0, i}));
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->numLabel()->text(), expected[i].amount) << i;
        EXPECT_EQ(cell->numLabel()->textColor(), expected[i].color) << i;
        EXPECT_EQ(cell->iconImageView()->image(), ui::Image::imageNamed(expected[i].icon)) << i;
        // The amount ends 5 points left of the coin, which ends 15 from the right edge.
        EXPECT_DOUBLE_EQ(cell->numLabel()->frame().maxX(), cell->iconImageView()->frame().x() - 5);
        // The layout is checked against a 320-wide table, where the coin's right edge sits at 305.
        EXPECT_DOUBLE_EQ(cell->iconImageView()->frame().maxX(), 320 - 15);
        const auto& frame = screen->dataArray()[std::size_t(i)];
        // Each row's height ends one point below its separator line.
        EXPECT_DOUBLE_EQ(frame.cellHeight(), frame.sepLineF().maxY() + 1);
    }

    ASSERT_FALSE(support::keepScreenshot(driver, QStringLiteral("coin-records.png")).isNull());
}

TEST_F(CoinRecords, WithoutATokenNothingIsSentAndTheLogInScreenComes) {
    // With no token the screen must send no request, present a log-in screen from itself or from
    // the tab controller, and leave no refresh running.
    Config::removeToken();
    open();
    driver.settle();
    EXPECT_EQ(sandbox().requestCount(kRecords), 0);
    EXPECT_TRUE(screen->presentedViewController() || host.tabs->presentedViewController());
    EXPECT_FALSE(support::refreshing(screen->tableView()));
}

TEST_F(CoinRecords, ALongDescriptionWrapsAndPushesTheRowDown) {
    // Frames are computed directly for a width of 320, with no screen involved.
    GoldIconDetailCellFrame shortRow;
    shortRow.setMyreward(MyRewardModel::modelWithDic(record(1, 30)), 320);
    GoldIconDetailCellFrame longRow;
    QJsonObject dic = record(2, 30);
    dic.insert("remark",
               QStringLiteral("完成问卷《一份题目很长很长的关于日常出行与消费习惯的调查问卷》"));
    longRow.setMyreward(MyRewardModel::modelWithDic(dic), 320);
    // The remark's width stays within 320 - 115 = 205, so the long remark wraps and its frame
    // grows taller.
    EXPECT_LE(longRow.rewardDetailLabelF().width(), 320 - 115);
    EXPECT_GT(longRow.rewardDetailLabelF().height(), shortRow.rewardDetailLabelF().height());
    EXPECT_GT(longRow.cellHeight(), shortRow.cellHeight());
    // The time label starts 15 points below the remark, so it moves down as the remark grows.
    EXPECT_DOUBLE_EQ(longRow.timeLabelF().y(), longRow.rewardDetailLabelF().maxY() + 15);
}
