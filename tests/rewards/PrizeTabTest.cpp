/*
 * Drives JiangPingViewController as the first of two tabs against the scripted sandbox. A
 * segmented header switches between the getPrizeList catalogue in a collection view and the
 * myExchangedHistory list in a table view, and an appearance with a token also asks
 * getInfoForExchange. The fixture installs a scripted social client and a CountingOverlay, logs a
 * member in with 1000 coins and scripts an empty information reply. waitForCount treats a load as
 * done once its request is counted, every shown overlay is hidden and neither list is refreshing.
 */
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/LoadingOverlay.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/services/ScriptedSocialClient.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "rewards/DuihuanViewController.h"
#include "rewards/JiangPingViewController.h"
#include "rewards/LipingViewController.h"
#include "rewards/PhoneNumViewController.h"
#include "rewards/PrizeTile.h"
#include "rewards/QBiViewController.h"
#include "rewards/ShiWuViewController.h"
#include "rewards/ZhiFuBaoViewController.h"
#include "sandbox/Rewards.h"
#include "support/KeptScreenshot.h"
#include "support/ListScreen.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Action names by which the sandbox scripts replies and counts requests.
const QString kCatalogue = QStringLiteral("getPrizeList");
const QString kHistory = QStringLiteral("myExchangedHistory");
const QString kInfo = QStringLiteral("getInfoForExchange");

// prize_id and point go out as strings, total and exchange_num as numbers. Type 5 opens the
// ShiWuViewController form, and a total equal to exchanged means no stock.
QJsonObject prizeJson(int id, int type = 5, int point = 100, int total = 10, int exchanged = 0) {
    return {{"prize_id", QString::number(id)},
            {"title", QStringLiteral("奖品%1").arg(id)},
            {"picture", "goods-1.png"},
            {"point", QString::number(point)},
            {"total", total},
            {"exchange_num", exchanged},
            {"type", type},
            {"description", "说明"}};
}

// One history record; pass sets its review state.
QJsonObject exchange(int id, const QString& pass) {
    return {{"title", QStringLiteral("兑换%1").arg(id)},
            {"picture", "gift-1.png"},
            {"point", "100"},
            {"prize_id", id},
            {"add_datetime", "2015-06-12 14:32:08"},
            {"pass", pass},
            {"reply", "审核说明"}};
}

// Code 1 carries an empty txt and any other code a notice text; data is always an array, empty by
// default.
QJsonObject reply(int code, const QJsonArray& items = {}) {
    return {{"code", code}, {"txt", code == 1 ? "" : "没有了"}, {"data", items}};
}

// Ids run from `from` to from + count - 1.
QJsonArray prizes(int from, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(prizeJson(from + i));
    return list;
}

// Counts the requests that show the loading overlay and those answered (it is hidden before the
// request's block runs, and the block runs at once after).
struct CountingOverlay : LoadingOverlay {
    void showHUDViewWithtitle(const QString&) override { ++shown; }
    void hideHUDView() override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};

// The prize tab as the tab shell shows it, beside a second tab, for a member with 1000 coins.
class PrizeTab : public SandboxFixture {
protected:
    // The tap cases measure prices against 1000 coins: 1000 is enough, 1001 is not.
    void SetUp() override {
        SandboxFixture::SetUp();
        social = std::make_shared<svc::ScriptedSocialClient>();
        svc::SocialClient::install(social);
        LoadingOverlay::install(overlay);
        Config::setToken(QStringLiteral("tok-prize"));
        store(keys::survey_point, QStringLiteral("1000"));
        // Every appearance with a token also asks for the exchange information, so each test
        // starts with an empty success reply for it.
        scriptJson(kInfo, {{"code", 1}, {"txt", ""}, {"data", QJsonObject()}});
    }

    // Detaches the root, drops the screen and tabs, and settles, and only then removes the social
    // client and overlay they used.
    void TearDown() override {
        driver.setRoot(nullptr);
        screen.reset();
        tabs.reset();
        driver.settle();
        svc::SocialClient::install(nullptr);
        LoadingOverlay::install(nullptr);
        SandboxFixture::TearDown();
    }

    static void store(const QString& key, const QString& value) {
        ns::UserDefaults::standardUserDefaults().setObject(value, key);
    }
    static std::optional<QString> stored(const QString& key) {
        return ns::UserDefaults::standardUserDefaults().stringForKey(key);
    }

    // Builds a fresh screen in its own navigation controller beside a second tab, so comeBack()
    // can make it disappear and reappear.
    void open() {
        screen = std::make_shared<JiangPingViewController>();
        screen->setTitle(QStringLiteral("兑奖"));
        auto nav = std::make_shared<ui::NavigationController>(screen);
        nav->navigationBar()->setTranslucent(false);
        auto other = std::make_shared<ui::ViewController>();
        other->setTitle(QStringLiteral("别处"));
        tabs = std::make_shared<ui::TabBarController>();
        tabs->setViewControllers({nav, std::make_shared<ui::NavigationController>(other)});
        driver.setRoot(tabs);
        driver.settle();
    }
    // Leaves the tab and comes back to it: it appears again.
    void comeBack() {
        tabs->setSelectedIndex(1);
        driver.settle();
        tabs->setSelectedIndex(0);
        driver.settle();
    }

    int count(const QString& action) { return sandbox().requestCount(action); }
    // A counted request does not mean its reply has been applied. The wait also requires the
    // overlay to be hidden as often as it was shown and both lists to stop refreshing, so the
    // reply's block has run.
    bool waitForCount(const QString& action, int n) {
        return driver.waitUntil(
            [&] { return count(action) >= n && overlay->hidden == overlay->shown && !busy(); });
    }
    // Reads the newest request of the action; callers use it only after waitForCount has seen one.
    QString lastParameter(const QString& action, const char* name) {
        return sandbox().requestsFor(action).constLast().parameter(QString::fromLatin1(name));
    }
    bool busy() const {
        return support::refreshing(screen->collectionView()) ||
               support::refreshing(screen->tableView());
    }
    // Returns false when the list has no footer, so a test can assert that the footer is still
    // there.
    bool pullUp(ui::ScrollView* list) {
        auto* footer = kit::RefreshFooter::footerOf(list);
        if (!footer)
            return false;
        footer->beginRefreshing();
        return true;
    }
    void pullDown(ui::ScrollView* list) { kit::RefreshHeader::headerOf(list)->beginRefreshing(); }
    // Returns the text of the HUD on the screen's view, or nullopt when none is shown.
    std::optional<QString> notice() const {
        if (auto* hud = kit::ProgressHUD::HUDForView(screen->view()))
            return hud->labelText();
        return std::nullopt;
    }
    // Log-in may be presented by the screen or by the tab controller, so both are checked.
    bool loginShown() const {
        return screen->presentedViewController() || tabs->presentedViewController();
    }
    void chooseHistory() {
        screen->segementHeader()->segementControl()->tapSegment(TwoSegementHeader::RecordSegment);
    }
    // The slot count includes bands and the doubled featured prizes, not just prizes.
    int slotCount() const { return int(screen->dataArray().size()); }
    int rows() const { return int(screen->dataArray2().size()); }

    support::ScreenDriver driver;
    std::shared_ptr<JiangPingViewController> screen;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<svc::ScriptedSocialClient> social;
    std::shared_ptr<CountingOverlay> overlay = std::make_shared<CountingOverlay>();
};

} // namespace

TEST_F(PrizeTab, TheCataloguePagesByFourteenWithoutATokenParameterAndKeepsItsFooterAtTheEnd) {
    // scriptOnce replies are consumed one per request in this order: a full page of 14, a short
    // page of 3, then two code-2 answers.
    sandbox().scriptOnce(kCatalogue, sandbox::Reply::json(reply(1, prizes(1, 14))));
    sandbox().scriptOnce(kCatalogue, sandbox::Reply::json(reply(1, prizes(15, 3))));
    sandbox().scriptOnce(kCatalogue, sandbox::Reply::json(reply(2)));
    sandbox().scriptOnce(kCatalogue, sandbox::Reply::json(reply(2)));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    const auto first = sandbox().requestsFor(kCatalogue).constFirst();
    // The catalogue request has four parameters and carries no token; offset and rows are checked
    // below.
    EXPECT_EQ(first.parameters.keys().size(), 4);
    EXPECT_EQ(first.parameter("offset"), QStringLiteral("0"));
    EXPECT_EQ(first.parameter("rows"), QStringLiteral("14"));
    EXPECT_FALSE(first.parameters.contains(QStringLiteral("token")));
    // Fourteen prizes make two groups of nine slots, 18 in all, with 663 points of content.
    EXPECT_EQ(slotCount(), 18);
    EXPECT_DOUBLE_EQ(screen->collectionView()->contentSize().height, 663);

    ASSERT_TRUE(pullUp(screen->collectionView()));
    ASSERT_TRUE(waitForCount(kCatalogue, 2));
    // The offset moves by the page size.
    EXPECT_EQ(lastParameter(kCatalogue, "offset"), QStringLiteral("14"));
    EXPECT_EQ(slotCount(), 23); // a band and the featured prize open the third group

    ASSERT_TRUE(pullUp(screen->collectionView()));
    ASSERT_TRUE(waitForCount(kCatalogue, 3));
    // The offset is 14 + 14 = 28, even though the previous page brought only 3.
    EXPECT_EQ(lastParameter(kCatalogue, "offset"), QStringLiteral("28"));
    EXPECT_EQ(notice(), QStringLiteral("没有更多记录"));
    // Code 2 adds nothing and shows the no-more notice instead.
    EXPECT_EQ(slotCount(), 23);
    ASSERT_TRUE(pullUp(screen->collectionView())); // the footer stays
    ASSERT_TRUE(waitForCount(kCatalogue, 4));
    // A code-2 answer does not advance the offset, so the next pull asks for 28 again.
    EXPECT_EQ(lastParameter(kCatalogue, "offset"), QStringLiteral("28"));

    // Coming back replaces the grid from the first page.
    sandbox().scriptOnce(kCatalogue, sandbox::Reply::json(reply(1, prizes(40, 2))));
    comeBack();
    ASSERT_TRUE(waitForCount(kCatalogue, 5));
    EXPECT_EQ(lastParameter(kCatalogue, "offset"), QStringLiteral("0"));
    // Two prizes give a band, prize 40 twice and prize 41: four slots, and the old 23 are gone.
    EXPECT_EQ(slotCount(), 4);
}

TEST_F(PrizeTab, OnlyTheTilesInViewAreWidgets) {
    scriptJson(kCatalogue, reply(1, prizes(1, 14)));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    driver.settle();
    // Only cells in the viewport exist: more than five, but fewer than all 18 slots.
    const auto cells = screen->collectionView()->visibleCells();
    EXPECT_GT(cells.size(), 5u);
    EXPECT_LT(cells.size(), 18u);
    // Scrolls 257 points down, toward the end of the 663-point content.
    screen->collectionView()->setContentOffset({0, 663 - 406});
    driver.settle();
    EXPECT_TRUE(screen->collectionView()->cellForItemAtIndexPath({0, 17}));
    // The last slot now has a cell, while the first group's featured slot, scrolled out of view,
    // has none.
    EXPECT_FALSE(screen->collectionView()->cellForItemAtIndexPath({0, 1}));
}

TEST_F(PrizeTab, TheHistoryPagesByTenWithTheTokenAndItsFooterComesBackOnTheNextReload) {
    scriptJson(kCatalogue, reply(1, prizes(1, 3)));
    sandbox().scriptOnce(kHistory,
                         sandbox::Reply::json(reply(1, {exchange(1, "Y"), exchange(2, "U")})));
    sandbox().scriptOnce(kHistory, sandbox::Reply::json(reply(2)));
    sandbox().scriptOnce(kHistory, sandbox::Reply::json(reply(1, {exchange(3, "N")})));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    chooseHistory();
    ASSERT_TRUE(waitForCount(kHistory, 1));
    // Choosing the history segment hides the grid and shows the table.
    EXPECT_EQ(screen->currenSegmentIndex(), 1);
    EXPECT_TRUE(screen->collectionView()->isHidden());
    EXPECT_FALSE(screen->tableView()->isHidden());
    const auto first = sandbox().requestsFor(kHistory).constFirst();
    // Unlike the catalogue, the history request carries the token, and its pages hold 10.
    EXPECT_EQ(first.parameter("token"), QStringLiteral("tok-prize"));
    EXPECT_EQ(first.parameter("offset"), QStringLiteral("0"));
    EXPECT_EQ(first.parameter("rows"), QStringLiteral("10"));
    EXPECT_EQ(rows(), 2);

    ASSERT_TRUE(pullUp(screen->tableView()));
    ASSERT_TRUE(waitForCount(kHistory, 2));
    // The offset advances by 10 whatever the previous page held.
    EXPECT_EQ(lastParameter(kHistory, "offset"), QStringLiteral("10"));
    EXPECT_EQ(notice(), QStringLiteral("没有记录"));
    // Unlike in the catalogue, code 2 here removes the footer, and the two rows stay.
    EXPECT_FALSE(support::hasLoadMore(screen->tableView()));
    EXPECT_EQ(rows(), 2);

    pullDown(screen->tableView());
    ASSERT_TRUE(waitForCount(kHistory, 3));
    EXPECT_EQ(lastParameter(kHistory, "offset"), QStringLiteral("0"));
    // A pull-down reload restores the footer and replaces the rows with the new page.
    EXPECT_TRUE(support::hasLoadMore(screen->tableView()));
    EXPECT_EQ(rows(), 1);
}

TEST_F(PrizeTab, AReloadAnsweredWithCodeTwoEmptiesTheList) {
    sandbox().scriptOnce(kCatalogue, sandbox::Reply::json(reply(1, prizes(1, 5))));
    sandbox().scriptOnce(kCatalogue, sandbox::Reply::json(reply(2)));
    sandbox().scriptOnce(kHistory, sandbox::Reply::json(reply(1, {exchange(1, "Y")})));
    sandbox().scriptOnce(kHistory, sandbox::Reply::json(reply(2)));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    // Five prizes: a band, prize 1 twice, then prizes 2 to 5.
    EXPECT_EQ(slotCount(), 7);
    pullDown(screen->collectionView());
    ASSERT_TRUE(waitForCount(kCatalogue, 2));
    // Code 2 on a reload clears the list instead of keeping the old slots.
    EXPECT_EQ(slotCount(), 0);
    EXPECT_EQ(screen->collectionView()->visibleCells().size(), 0u);

    chooseHistory();
    ASSERT_TRUE(waitForCount(kHistory, 1));
    EXPECT_EQ(rows(), 1);
    pullDown(screen->tableView());
    ASSERT_TRUE(waitForCount(kHistory, 2));
    // The history behaves the same way: a code-2 reload leaves no rows.
    EXPECT_EQ(rows(), 0);
}

TEST_F(PrizeTab, AReplyOfASupersededLoadIsDropped) {
    sandbox::Reply slow = sandbox::Reply::json(reply(1, prizes(1, 3)));
    // The first load answers after 300 ms, long enough for the pull-down to overtake it.
    slow.delayMs = 300;
    sandbox().scriptOnce(kCatalogue, slow);
    sandbox().scriptOnce(kCatalogue, sandbox::Reply::json(reply(1, prizes(50, 1))));
    open();
    // Waits only until the first request is sent, not answered, so the reload overlaps it.
    ASSERT_TRUE(driver.waitUntil([&] { return count(kCatalogue) == 1; }));
    pullDown(screen->collectionView());
    ASSERT_TRUE(driver.waitUntil([&] { return slotCount() == 3; })); // the newer reply: one prize
    EXPECT_EQ(screen->dataArray()[1].prize_id, 50);
    // A later request answered well after the older reply: by its answer the older one is in.
    sandbox::Reply later = sandbox::Reply::json(reply(1, {exchange(1, "Y")}));
    later.delayMs = 700;
    sandbox().scriptOnce(kHistory, later);
    chooseHistory();
    ASSERT_TRUE(driver.waitUntil([&] { return rows() == 1; }));
    // There are still three slots with prize 50: the older reply has arrived and was ignored.
    EXPECT_EQ(slotCount(), 3);
    EXPECT_EQ(screen->dataArray()[1].prize_id, 50);
}

TEST_F(PrizeTab, ATapChecksLogInCoinsAndStockAndOpensTheFormOfThePrizesType) {
    struct Case {
        const char* what;
        bool member;
        QJsonObject prize;
        QString notice;   // empty: none
        bool login;       // the log-in screen is presented
        const char* form; // nullptr: nothing is pushed
        bool showIdCard = false;
    };
    // Coins are checked before stock. The type picks the form: 4 and 6 both open the Alipay form,
    // with the ID card only for 6, and type 7 opens nothing and shows no notice.
    const std::vector<Case> cases = {
        {"visitor", false, prizeJson(1, 5, 100), {}, true, nullptr},
        {"too few coins", true, prizeJson(1, 5, 1001), "赚点金币再来", false, nullptr},
        {"exactly enough", true, prizeJson(1, 5, 1000), {}, false, "ShiWuViewController"},
        {"out of stock", true, prizeJson(1, 5, 100, 5, 5), "暂时缺货", false, nullptr},
        {"oversold", true, prizeJson(1, 5, 100, 5, 6), "暂时缺货", false, nullptr},
        {"coins before stock", true, prizeJson(1, 5, 2000, 5, 5), "赚点金币再来", false, nullptr},
        {"Q coins", true, prizeJson(1, 1), {}, false, "QBiViewController"},
        {"phone credit", true, prizeJson(1, 2), {}, false, "PhoneNumViewController"},
        {"gift", true, prizeJson(1, 3), {}, false, "LipingViewController"},
        {"Alipay", true, prizeJson(1, 4), {}, false, "ZhiFuBaoViewController", false},
        {"Alipay with ID card", true, prizeJson(1, 6), {}, false, "ZhiFuBaoViewController", true},
        {"unknown type", true, prizeJson(1, 7), {}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from clean scripts, the token and 1000 coins, since earlier cases
        // change them.
        sandbox().clearScripts();
        scriptJson(kInfo, {{"code", 1}, {"txt", ""}, {"data", QJsonObject()}});
        scriptJson(kCatalogue, reply(1, {c.prize}));
        Config::setToken(QStringLiteral("tok-prize"));
        store(keys::survey_point, QStringLiteral("1000"));
        // Request counts grow across cases, so the wait is measured from this count.
        const int before = count(kCatalogue);
        open();
        ASSERT_TRUE(waitForCount(kCatalogue, before + 1));
        // The token is removed only after the catalogue has loaded, so the check at tap time sees
        // a visitor.
        if (!c.member)
            Config::removeToken();
        // Item 1 is the featured tile of the single prize; item 0 is the band.
        ASSERT_TRUE(screen->collectionView()->performTapOnItem({0, 1}));
        driver.settle();
        // An absent notice reads as empty, which matches the cases without one.
        EXPECT_EQ(notice().value_or(QString()), c.notice);
        EXPECT_EQ(loginShown(), c.login);
        auto* nav = screen->navigationController();
        if (!c.form) {
            // Nothing was pushed, so only the tab's screen remains.
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            continue;
        }
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        auto form = std::dynamic_pointer_cast<ExchangeFormViewController>(nav->topViewController());
        ASSERT_TRUE(form);
        EXPECT_STREQ(form->metaObject()->className(), c.form);
        // Every form gets the same title, hides the tab bar and carries the tapped prize.
        EXPECT_EQ(form->title(), QStringLiteral("填写兑换信息"));
        EXPECT_TRUE(form->hidesBottomBarWhenPushed());
        EXPECT_EQ(form->model().prize_id, 1);
        if (auto alipay = std::dynamic_pointer_cast<ZhiFuBaoViewController>(form)) {
            EXPECT_EQ(alipay->ShowIDCard(), c.showIdCard);
        }
    }
}

TEST_F(PrizeTab, AVisitorChoosingTheHistoryIsSentToLogInAndStaysOnTheCatalogue) {
    Config::removeToken();
    scriptJson(kCatalogue, reply(1, prizes(1, 2)));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    chooseHistory();
    driver.settle();
    // Log-in is presented, but the segment, both in the screen and in its control, stays on the
    // catalogue.
    EXPECT_TRUE(loginShown());
    EXPECT_EQ(screen->currenSegmentIndex(), 0);
    EXPECT_EQ(screen->segementHeader()->segementControl()->selectedSegmentIndex(), 0);
    EXPECT_FALSE(screen->collectionView()->isHidden());
    EXPECT_TRUE(screen->tableView()->isHidden());
    // A visitor sends neither a history request nor an information request.
    EXPECT_EQ(count(kHistory), 0);
    EXPECT_EQ(count(kInfo), 0);
}

TEST_F(PrizeTab, ALogOutEmptiesTheHistoryAndTheTabComesBackOnTheCatalogueWithoutAsking) {
    scriptJson(kCatalogue, reply(1, prizes(1, 2)));
    scriptJson(kHistory, reply(1, {exchange(1, "Y"), exchange(2, "N")}));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    chooseHistory();
    ASSERT_TRUE(waitForCount(kHistory, 1));
    ASSERT_EQ(rows(), 2);

    tabs->setSelectedIndex(1);
    driver.settle();
    // Removing the token while the tab is away empties the history at once, before the tab
    // reappears.
    Config::removeToken();
    EXPECT_EQ(rows(), 0);
    tabs->setSelectedIndex(0);
    driver.settle();
    // Coming back reloads the catalogue and shows its segment without asking for the history
    // again.
    ASSERT_TRUE(waitForCount(kCatalogue, 2));
    EXPECT_EQ(screen->currenSegmentIndex(), 0);
    EXPECT_FALSE(screen->collectionView()->isHidden());
    EXPECT_EQ(count(kHistory), 1);
}

TEST_F(PrizeTab, AnEmptyOrRefusedHistorySaysSoOnce) {
    // Lists all three notices; each case must show its own notice exactly once and the other two
    // not at all.
    const QString texts[] = {QStringLiteral("还没有兑换记录"), QStringLiteral("没有记录"),
                             QStringLiteral("获取兑换记录失败")};
    struct Case {
        const char* what;
        QJsonObject answer;
        QString said;
    };
    const Case cases[] = {
        {"no exchange at all", reply(2), QStringLiteral("没有记录")},
        {"a refused first load", QJsonObject{{"code", 0}, {"txt", ""}},
         QStringLiteral("获取兑换记录失败")},
    };
    // One catalogue script serves every case, while each case opens a new screen.
    scriptJson(kCatalogue, reply(1, prizes(1, 2)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptJson(kHistory, c.answer);
        open();
        ASSERT_TRUE(waitForCount(kCatalogue, 1));
        // History requests add up across cases, so the wait counts from this point.
        const int asked = count(kHistory);
        chooseHistory();
        ASSERT_TRUE(waitForCount(kHistory, asked + 1));
        ASSERT_TRUE(driver.waitUntil([&] { return driver.hasText(c.said); }));
        EXPECT_EQ(rows(), 0);
        for (const QString& text : texts)
            EXPECT_EQ(driver.findAllText(text).size(), text == c.said ? 1u : 0u)
                << text.toStdString();
        // The notice goes before the next case.
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.hasText(c.said); }, 10000));
    }
}

TEST_F(PrizeTab, HistoryRowsOpenOneAtATimeAndAReceivedPrizeIsShared) {
    scriptJson(kCatalogue, reply(1, prizes(1, 2)));
    scriptJson(kHistory, reply(1, {exchange(7, "Y"), exchange(8, "U")}));
    // The nick name goes into the share title and the uid into the link; the uid's space and
    // ampersand test how the link is encoded.
    store(keys::nickName, QStringLiteral("小鱼"));
    store(keys::uid, QStringLiteral("u 1&2"));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    chooseHistory();
    ASSERT_TRUE(waitForCount(kHistory, 1));
    // Records the closed height to compare the opened row against.
    const double closed = screen->dataArray2()[0].cellHeightUp();

    ASSERT_TRUE(driver.tapRow(screen->tableView(), {0, 0}));
    EXPECT_TRUE(screen->dataArray2()[0].ExpendOrNot());
    EXPECT_GT(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), closed);
    // Opening a second row closes the first, so only one row is open at a time.
    ASSERT_TRUE(driver.tapRow(screen->tableView(), {0, 1}));
    EXPECT_FALSE(screen->dataArray2()[0].ExpendOrNot());
    EXPECT_TRUE(screen->dataArray2()[1].ExpendOrNot());
    // Tapping the open row again closes it.
    ASSERT_TRUE(driver.tapRow(screen->tableView(), {0, 1}));
    EXPECT_FALSE(screen->dataArray2()[1].ExpendOrNot());

    // Row 0 is reopened so that its share button, for a Y record, is shown.
    ASSERT_TRUE(driver.tapRow(screen->tableView(), {0, 0}));
    driver.settle();
    auto* cell =
        dynamic_cast<ExchangedPrizeCell*>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver.tap(cell->shareBtn()));
    ASSERT_EQ(social->sharePanels().size(), 1);
    const auto& panel = social->sharePanels().constFirst();
    using Platform = svc::SocialClient::SharePlatform;
    // The share panel offers five platforms, in this order.
    EXPECT_EQ(panel.platforms, (QList<Platform>{Platform::WechatSession, Platform::WechatTimeline,
                                                Platform::QQ, Platform::Weibo, Platform::Qzone}));
    const auto& chat = panel.contents.constFirst();
    EXPECT_EQ(chat.title, QStringLiteral("小鱼喊你来赚钱"));
    // The uid comes out percent-encoded, and p is the prize id 7.
    EXPECT_EQ(chat.url, sandbox().rootUrl() + QStringLiteral("web/app/showReward?u=u%201%262&p=7"));
    EXPECT_EQ(
        chat.text,
        QStringLiteral("在朗卡兑换的兑换7我已经收到喽，听说还有更有level的奖品，你要不要也来试试"));
    const auto& weibo = panel.contents.constLast();
    // The Weibo content sends its link as a resource and ends its text with the mention followed
    // by the same link.
    EXPECT_TRUE(weibo.urlAsResource);
    EXPECT_TRUE(weibo.text.endsWith(QStringLiteral("@朗卡 ") + chat.url));
}

TEST_F(PrizeTab, TheExchangeInformationIsStoredForTheFormsNullsAsEmptyAndMissingFieldsRemoved) {
    // Scripts are cleared so the fixture's empty information reply cannot answer first.
    sandbox().clearScripts();
    scriptJson(kCatalogue, reply(1, prizes(1, 1)));
    // Seeds values for keys that the reply leaves out; the screen must remove them.
    store(keys::address, QStringLiteral("旧地址"));
    store(keys::QQ, QStringLiteral("999"));
    scriptJson(kInfo, {{"code", 1},
                       {"txt", ""},
                       {"data", QJsonObject{{"login_id", QJsonValue::Null},
                                            {"mobile", "13800138000"},
                                            {"valid_email", "N"},
                                            {"valid_mobile", "Y"},
                                            {"name", "张三"},
                                            {"birthday", "1990-03-07"},
                                            {"alipay", QJsonValue::Null},
                                            {"id", "110101199003070011"},
                                            {"gender", 1},
                                            {"survey_point", QJsonValue::Null}}}});
    open();
    ASSERT_TRUE(waitForCount(kInfo, 1));
    ASSERT_TRUE(driver.waitUntil([&] { return stored(keys::name).has_value(); }));
    const auto info = sandbox().requestsFor(kInfo).constFirst();
    EXPECT_EQ(info.parameter("token"), QStringLiteral("tok-prize"));
    // The absent address and QQ are removed, and the null alipay and null login_id are stored
    // empty. The numeric gender becomes text, and unlike the information page this screen stores
    // the ID card.
    const std::vector<std::pair<QString, std::optional<QString>>> expected = {
        {keys::name, "张三"},
        {keys::address, std::nullopt},
        {keys::alipay, ""},
        {keys::QQ, std::nullopt},
        {keys::Host_idCard, "110101199003070011"},
        {keys::Host_gender, "1"},
        {keys::Host_birthday, "1990-03-07"},
        {keys::valid_email, "N"},
        {keys::valid_mobile, "Y"},
        {keys::email, ""}, // null: the member has none
        {keys::phoneNum, "13800138000"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(key), value) << key.toStdString();
}

TEST_F(PrizeTab, AnExchangeInformationThatLacksItsDataNeverBlanksTheAccount) {
    const std::vector<std::pair<QString, QString>> before = {
        {keys::name, "张三"},           {keys::valid_email, "Y"},
        {keys::valid_mobile, "Y"},      {keys::phoneNum, "13800000001"},
        {keys::email, "a@example.com"}, {keys::nickName, "小红"}};
    for (const auto& [key, value] : before)
        store(key, value);
    sandbox().clearScripts();
    scriptJson(kCatalogue, reply(1, prizes(1, 1)));
    // QJsonValue() is a JSON null, so data is null, which counts as a failure.
    scriptJson(kInfo, {{"code", 1}, {"txt", "成功"}, {"data", QJsonValue()}});
    open();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("获取兑换信息失败"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    // Nothing stored has changed.
    for (const auto& [key, value] : before)
        EXPECT_EQ(stored(key), value) << key.toStdString();

    // An empty record: the member has no exchange information, the account stays.
    scriptJson(kInfo, {{"code", 1}, {"txt", ""}, {"data", QJsonObject()}});
    comeBack();
    ASSERT_TRUE(waitForCount(kInfo, 2));
    // An empty record removes the name but leaves the validity flags, phone, email and nick name.
    ASSERT_TRUE(driver.waitUntil([&] { return !stored(keys::name).has_value(); }));
    for (const QString& key :
         {keys::valid_email, keys::valid_mobile, keys::phoneNum, keys::email, keys::nickName})
        EXPECT_TRUE(stored(key).has_value()) << key.toStdString();
}

TEST_F(PrizeTab, AnotherCodeOfTheExchangeInformationWarnsAndAVisitorSendsNothing) {
    sandbox().clearScripts();
    scriptJson(kCatalogue, reply(1, prizes(1, 1)));
    scriptJson(kInfo, {{"code", 0}, {"txt", "资料读取失败"}, {"data", QJsonObject()}});
    open();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("资料读取失败"));
    // The alert has a single confirm button.
    EXPECT_EQ(driver.topAlert()->buttons, QStringList{QStringLiteral("确认")});
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    // After logging out, coming back reloads the catalogue but sends no second information
    // request.
    Config::removeToken();
    comeBack();
    ASSERT_TRUE(waitForCount(kCatalogue, 2));
    EXPECT_EQ(count(kInfo), 1);
}

TEST_F(PrizeTab, EachTileAsksForItsPictureAtTheEncodedNameAndAnUnsafeNameAtNone) {
    // picture -> the tile's address under the image host ("": none, the tile keeps its blank)
    const std::vector<std::pair<QString, QByteArray>> cases{
        {"goods-1.png", "prize/goods-1.png"},
        {"礼品 #2.png", "prize/%E7%A4%BC%E5%93%81%20%232.png"},
        {"../secret.png", ""},
        {"a/b.png", ""}};
    // Builds one prize per case, ids 1 to 4, each with its picture replaced.
    QJsonArray list;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        QJsonObject item = prizeJson(int(i) + 1);
        item["picture"] = cases[i].first;
        list.append(item);
    }
    sandbox().clearScripts();
    scriptJson(kInfo, {{"code", 1}, {"txt", ""}, {"data", QJsonObject()}});
    scriptJson(kCatalogue, reply(1, list));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    std::map<QString, QByteArray> shown;
    // Collects the image address of every visible tile until all four pictures have been seen.
    ASSERT_TRUE(driver.waitUntil([&] {
        for (auto* cell : screen->collectionView()->visibleCells())
            if (auto* tile = dynamic_cast<PrizeTile*>(cell))
                shown[tile->prizeModel().picture] = kit::imageURL(tile->prizeImage()).toEncoded();
        return shown.size() == cases.size();
    }));
    const QByteArray host = Deployment::imageHost().toUtf8();
    // An empty expected path means the tile asks for no address at all.
    for (const auto& [picture, path] : cases)
        EXPECT_EQ(shown[picture], path.isEmpty() ? QByteArray() : host + path)
            << picture.toStdString();
}

TEST_F(PrizeTab, TheDemoCatalogueShowsItsPicturesAndTheHistoryItsStates) {
    sandbox().clearScripts();
    // Loads the demo replies from the sandbox data directory in place of per-test scripts.
    sandbox::Rewards::installOn(sandbox(), QStringLiteral(POLLMINT_SANDBOX_DIR "/data"));
    scriptJson(kInfo, {{"code", 1}, {"txt", ""}, {"data", QJsonObject()}});
    store(keys::survey_point, QStringLiteral("1280"));
    open();
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    // The demo catalogue fills two groups: 18 slots.
    EXPECT_EQ(slotCount(), 18);
    const auto tilesWithPictures = [&] {
        for (auto* cell : screen->collectionView()->visibleCells())
            if (auto* tile = dynamic_cast<PrizeTile*>(cell);
                tile && tile->prizeImage()->image().isNull())
                return false;
        return true;
    };
    // Waits until every visible tile has its picture before taking the screenshot.
    ASSERT_TRUE(driver.waitUntil(tilesWithPictures));

    const auto shoot = [&](const QString& name) {
        const QImage shot = support::keepScreenshot(driver, name);
        ASSERT_FALSE(shot.isNull());
        // The band under the header and a white tile below it.
        const double sx = shot.width() / 320.0;
        // The sample at x 160 and y 131 points must have the band's colour.
        EXPECT_EQ(shot.pixelColor(int(160 * sx), int((64 + 60 + 7) * sx)).rgb(),
                  QColor(243, 244, 249).rgb());
    };
    shoot(QStringLiteral("prizes-catalogue.png"));

    chooseHistory();
    ASSERT_TRUE(waitForCount(kHistory, 1));
    // The demo history has ten rows.
    EXPECT_EQ(rows(), 10);
    // Opens the first row so the screenshot shows an open one.
    ASSERT_TRUE(driver.tapRow(screen->tableView(), {0, 0}));
    const auto rowPictures = [&] {
        for (auto* cell : screen->tableView()->visibleCells())
            if (auto* row = dynamic_cast<ExchangedPrizeCell*>(cell);
                row && row->prizeImage()->image().isNull())
                return false;
        return true;
    };
    ASSERT_TRUE(driver.waitUntil(rowPictures));
    driver.settle();
    ASSERT_FALSE(support::keepScreenshot(driver, QStringLiteral("prizes-history.png")).isNull());
}

TEST_F(PrizeTab, EachExchangeInformationReplyLeavesItsBalanceForTheTapsAndThePrices) {
    sandbox().clearScripts();
    scriptJson(kCatalogue, reply(1, {prizeJson(1, 5, 800)}));
    // 600 of 1280 coins spent elsewhere: the server holds 680.
    store(keys::survey_point, QStringLiteral("1280"));
    // The information reply carries 680, which must replace the stored 1280.
    scriptJson(kInfo, {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"survey_point", "680"}}}});
    open();
    ASSERT_TRUE(
        driver.waitUntil([&] { return stored(keys::survey_point) == QStringLiteral("680"); }));
    // The catalogue is checked only after the balance is in, so the tile is coloured against 680.
    ASSERT_TRUE(waitForCount(kCatalogue, 1));
    driver.settle();

    auto* tile = dynamic_cast<PrizeTile*>(screen->collectionView()->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(tile);
    // 800 coins exceeds 680, so the price is grey and the tap stops at the notice.
    EXPECT_EQ(tile->coinBtn()->currentTitleColor(), ui::Color::lightGrayColor());
    ASSERT_TRUE(screen->collectionView()->performTapOnItem({0, 1}));
    driver.settle();
    EXPECT_EQ(notice().value_or(QString()), QStringLiteral("赚点金币再来"));
    EXPECT_EQ(screen->navigationController()->viewControllers().size(), 1u);

    // A reply that carries no balance (or no number) leaves the stored one.
    for (const QJsonObject& data : {QJsonObject(), QJsonObject{{"survey_point", "很多"}},
                                    QJsonObject{{"survey_point", QJsonValue::Null}}}) {
        // Each reply is checked only after a fresh appearance has asked for it.
        scriptJson(kInfo, {{"code", 1}, {"txt", ""}, {"data", data}});
        const int before = count(kInfo);
        comeBack();
        ASSERT_TRUE(waitForCount(kInfo, before + 1));
        driver.settle();
        // An absent, non-numeric or null balance leaves 680 in place.
        EXPECT_EQ(stored(keys::survey_point), QStringLiteral("680"));
    }
}

TEST_F(PrizeTab, TheInformationPageStoresTheBalanceItIsGiven) {
    store(keys::survey_point, QStringLiteral("1280"));
    // The balance is a number here, where the tab test sent a string; both are stored as the text
    // "680".
    scriptJson(kInfo, {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"survey_point", 680}}}});
    // The information page is shown on its own in a navigation, outside the tab.
    driver.showInNavigation(std::make_shared<DuihuanViewController>());
    ASSERT_TRUE(
        driver.waitUntil([&] { return stored(keys::survey_point) == QStringLiteral("680"); }));
}
