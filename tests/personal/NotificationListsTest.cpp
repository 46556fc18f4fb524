// The stored notifications and the site announcements: the rows' layout, the store's rows newest
// first, the pull-down, deleting, the empty state, a file the store cannot write kept aside, the
// announcement pages and their HTML.
#include "common/records/PMNotificationTool.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/LoadingOverlay.h"
#include "net/UserDefaultsKeys.h"
#include "personal/AnnounceMentDetailVC.h"
#include "personal/NotificationCell.h"
#include "personal/NotificationCellFrame.h"
#include "personal/NotificationViewController.h"
#include "personal/SiteAnnouncementVC.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "support/ListScreen.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The comma expression registers resetDatabase as a reset hook during static initialisation, so
// every environment reset also resets the notification store. The bool itself is never read.
const bool kStoreResets = (support::addResetHook(&PMNotificationTool::resetDatabase), true);

// Writing HostId switches the member whose rows the store saves and lists.
void becomeMember(const QString& hostId) {
    ns::UserDefaults::standardUserDefaults().setObject(hostId, keys::HostId);
}

// Stores notifications n = from..to for the current member.
void storePushes(int from, int to) {
    // Each notification gets a numbered title and alert, the same time and activity "3". For
    // example, n = 2 gives 标题2 and 第2条通知.
    for (int n = from; n <= to; ++n)
        PMNotificationTool::saveNotificationWithDict(
            {{"title", QStringLiteral("标题%1").arg(n)},
             {"alert", QStringLiteral("第%1条通知").arg(n)},
             {"time", QStringLiteral("2016-03-03 09:05")},
             {"activity", "3"}});
}

// Uses a practically unbounded height of 1e7, so the result is the full wrapped height of the text
// at that width and font size.
double measuredHeight(const QString& text, double fontSize, double width) {
    return ui::boundingRectWithSize(text, {width, 1e7}, ui::Font::systemFontOfSize(fontSize))
        .height();
}

// Cell height is the title's wrapped height, plus the time at 13 pt in 160, plus the alert at 14
// pt in 265, plus fixed room. Only the title width and the room depend on whether the row is an
// announcement.
TEST(NotificationRow, HeightIsTheTextsPlusFixedRoom) {
    const QString title =
        QStringLiteral("一个很长很长的标题，长到在一行里放不下，只好折到第二行去");
    const QString alert =
        QStringLiteral("正文也不短：本周问卷奖励加倍，快来参加吧，名额有限先到先得。");
    struct Case {
        QString newsId; // null: a stored notification
        double titleWidth;
        double room;
    };
    // A stored notification (null news_id) has a title width of 320 − 75 = 245 and 54 of room. An
    // announcement (news_id "7") has a title width of 320 − 55 = 265 and 74 of room.
    for (const Case& c : std::vector<Case>{{QString(), 320 - 75, 54}, {"7", 320 - 55, 74}}) {
        PMNotification record;
        record.title = title;
        record.time = QStringLiteral("2016-03-03 09:05");
        record.alert = alert;
        record.news_id = c.newsId;
        NotificationCellFrame frame;
        frame.setPmNoti(record, 320);
        const double expected = measuredHeight(title, 15, c.titleWidth) +
                                measuredHeight(record.time, 13, 160) +
                                measuredHeight(alert, 14, 265) + c.room;
        EXPECT_NEAR(frame.cellHeight(), expected, 1e-9);
        // The detail label gets a frame only for announcements, that is, only when news_id is not
        // null.
        EXPECT_EQ(frame.toDetailViewLabelF().isEmpty(), c.newsId.isNull());
        // The title origin is (40, 13) for both kinds of row.
        EXPECT_EQ(frame.notiTitleLabelF().origin, (ui::Point{40, 13}));
    }
    // Without a title the time and the text move up.
    PMNotification untitled;
    untitled.time = QStringLiteral("09:05");
    NotificationCellFrame frame;
    frame.setPmNoti(untitled, 320);
    EXPECT_EQ(frame.timeLabelF().y(), 18);
}

// Fixture: each test runs as member 10001 with token tok-5 and the HUD view as the loading
// overlay. Every list is opened as the root of a new navigation stack.
class Notifications : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        HUDView::installAsLoadingOverlay();
        Config::setToken(QStringLiteral("tok-5"));
        becomeMember(QStringLiteral("10001"));
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        // Removes the overlay installed in SetUp, so it does not outlive the test.
        LoadingOverlay::install(nullptr);
        SandboxFixture::TearDown();
    }
    // The list reads the store when shown, so notifications must be stored before this is called.
    std::shared_ptr<NotificationViewController> openList() {
        auto list = std::make_shared<NotificationViewController>();
        list->setTitle(QStringLiteral("通知"));
        driver.showInNavigation(list);
        return list;
    }
    // Titles in dataArray order, which is the order the rows are shown.
    static QStringList titles(const NotificationViewController& list) {
        QStringList shown;
        for (const auto& frame : list.dataArray())
            shown << frame.pmNoti().title;
        return shown;
    }
    // Titles counting down. For example, (3, 1) gives 标题3, 标题2, 标题1, matching the newest-first
    // order of the list.
    static QStringList titleRange(int from, int downTo) {
        QStringList expected;
        for (int n = from; n >= downTo; --n)
            expected << QStringLiteral("标题%1").arg(n);
        return expected;
    }
    // Row in section 0. Null when the table has no NotificationCell for that row.
    NotificationCell* cellAt(const NotificationViewController& list, int row) {
        return dynamic_cast<NotificationCell*>(list.tableView()->cellForRowAtIndexPath({0, row}));
    }

    support::ScreenDriver driver;
};

// Rows 100–101 are stored under member 20002 and must never appear. Thirty rows for 10001 are
// stored before opening.
TEST_F(Notifications, NewestFirstThenPullDownAddsWhatCameSince) {
    becomeMember(QStringLiteral("20002"));
    storePushes(100, 101); // another member's
    becomeMember(QStringLiteral("10001"));
    storePushes(1, 30);
    auto list = openList();
    // The opening read shows twenty rows, 标题20 down to 标题1.
    EXPECT_EQ(titles(*list), titleRange(20, 1));
    auto* cell = cellAt(*list, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->notiTitleLabel()->text(), QStringLiteral("标题20"));
    EXPECT_EQ(cell->descLabel()->text(), QStringLiteral("第20条通知"));
    // A stored notification row offers delete and hides the announcement's detail label.
    EXPECT_FALSE(cell->deleteBtn()->isHidden());
    EXPECT_TRUE(cell->toDetailViewLabel()->isHidden());

    // The first pull-down puts 标题30..21 on top. The second finds nothing newer, keeps 30 rows and
    // stops the header's spinner.
    list->headerRefresh();
    EXPECT_EQ(titles(*list), titleRange(30, 1));
    list->headerRefresh();
    EXPECT_EQ(titles(*list).size(), 30);
    EXPECT_FALSE(kit::RefreshHeader::headerOf(list->tableView())->isRefreshing());
}

// Cancel keeps all three rows. Confirm removes the top row, 标题3, from both the list and the store.
TEST_F(Notifications, DeleteAsksFirstAndRemovesTheRowFromStoreAndList) {
    storePushes(1, 3);
    auto list = openList();
    ASSERT_TRUE(driver.tap(cellAt(*list, 0)->deleteBtn()));
    ASSERT_TRUE(driver.topAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("您确定删除该通知吗?"));
    EXPECT_EQ(driver.topAlert()->buttons, (QStringList{"确定", "取消"}));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("取消")));
    EXPECT_EQ(titles(*list), titleRange(3, 1));

    ASSERT_TRUE(driver.tap(cellAt(*list, 0)->deleteBtn()));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确定")));
    EXPECT_EQ(titles(*list), titleRange(2, 1));
    // Reading with direction "first" shows what the store itself still holds.
    PMNotiParameters first;
    first.direction = QStringLiteral("first");
    EXPECT_EQ(PMNotificationTool::pmNotificationWithParameters(first).size(), 2);
    // Settling lets the table reload, so row 0's cell now shows 标题2.
    driver.settle();
    EXPECT_EQ(cellAt(*list, 0)->notiTitleLabel()->text(), QStringLiteral("标题2"));
}

// The store's own delete succeeds first. The list's later delete then removes nothing, and the
// list keeps the row rather than dropping it.
TEST_F(Notifications, RowTheStoreDidNotDeleteStaysListed) {
    storePushes(1, 2);
    auto list = openList();
    // The row went from the store behind the list's back: the delete removes nothing.
    ASSERT_TRUE(PMNotificationTool::deleteNotificationWith(list->dataArray().first().pmNoti()));
    ASSERT_TRUE(driver.tap(cellAt(*list, 0)->deleteBtn()));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确定")));
    EXPECT_EQ(titles(*list), titleRange(2, 1));
}

// With an empty store, the table is hidden and the empty-state text is shown.
TEST_F(Notifications, EmptyStoreAndEmptiedListShowNothingToShow) {
    auto empty = openList();
    EXPECT_TRUE(empty->tableView()->isHidden());
    EXPECT_TRUE(driver.hasText(QStringLiteral("没有通知记录")));

    storePushes(1, 1);
    auto list = openList();
    ASSERT_FALSE(list->tableView()->isHidden());
    ASSERT_TRUE(driver.tap(cellAt(*list, 0)->deleteBtn()));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确定")));
    // Deleting the last row empties the data but does not show the empty state. Only the following
    // pull-down hides the table and shows the text.
    EXPECT_TRUE(list->dataArray().isEmpty());
    EXPECT_FALSE(driver.hasText(QStringLiteral("没有通知记录")));
    list->headerRefresh();
    EXPECT_TRUE(list->tableView()->isHidden());
    EXPECT_TRUE(driver.hasText(QStringLiteral("没有通知记录")));
}

// A small notification database: the statements run on a new file, then (when given) the
// header's write version set, which makes SQLite read the file only.
QByteArray notificationFixture(const QStringList& statements, char writeVersion = 0) {
    // The file lives in a temporary directory that is removed on return, so only the bytes
    // returned survive.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fixture.sqlite"));
    {
        // A named connection is used and closed in an inner scope. Qt's removeDatabase expects no
        // QSqlDatabase or QSqlQuery for that name to remain alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fixture");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements)
            EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase("fixture");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    // Over 100 bytes means the whole SQLite header is present before byte 18 is patched.
    EXPECT_GT(content.size(), 100);
    // The byte is patched only when a version is given and the file reaches it.
    if (writeVersion && content.size() > 18)
        content[18] = writeVersion;
    return content;
}

// Each planted file's table cannot take the store's rows. The two pushes stored afterwards are
// still listed, and the planted bytes are found unchanged beside the database path under
// ".unreadable".
TEST_F(Notifications, PushesAfterOpeningAFileTheStoreCannotWriteAreListed) {
    // The store's own table layout. oneRow belongs to member 10001.
    const QString ours = QStringLiteral("CREATE TABLE t_Notifications(id INTEGER PRIMARY KEY "
                                        "AUTOINCREMENT NOT NULL, idstr TEXT NOT NULL, dict BLOB "
                                        "NOT NULL)");
    const QString oneRow =
        QStringLiteral("INSERT INTO t_Notifications(idstr, dict) VALUES('10001', '{}')");
    // The cases, in order: columns of another shape, a table without the idstr column, an extra
    // NOT NULL column that inserts leave unset, a text id with no key, and the store's own table
    // in a file patched to be read only.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"a foreign table",
         notificationFixture({"CREATE TABLE t_Notifications(name TEXT, body TEXT)",
                              "INSERT INTO t_Notifications VALUES('a', 'b')"})},
        {"an older table without the member",
         notificationFixture({"CREATE TABLE t_Notifications(id INTEGER PRIMARY KEY "
                              "AUTOINCREMENT NOT NULL, dict BLOB NOT NULL)",
                              "INSERT INTO t_Notifications(dict) VALUES('{}')"})},
        {"a table that asks for one more column",
         notificationFixture({"CREATE TABLE t_Notifications(id INTEGER PRIMARY KEY AUTOINCREMENT "
                              "NOT NULL, idstr TEXT NOT NULL, dict BLOB NOT NULL, kind INTEGER "
                              "NOT NULL)"})},
        {"a table whose ids are no key",
         notificationFixture({"CREATE TABLE t_Notifications(id TEXT, idstr TEXT, dict BLOB)"})},
        {"our table in a file SQLite may only read", notificationFixture({ours, oneRow}, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting before planting makes the store open the planted file rather than keep the
        // previous case's connection.
        PMNotificationTool::resetDatabase();
        const QString path = PMNotificationTool::databasePath();
        QDir().mkpath(QFileInfo(path).path());
        // An earlier case's aside copy or journal would otherwise be compared against, or applied
        // to, this case's file.
        for (const QString& leftover : {path, path + ".unreadable", path + "-journal"})
            QFile::remove(leftover);
        {
            // The inner scope closes the file before the store opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }

        storePushes(1, 2);

        auto list = openList();
        EXPECT_EQ(titles(*list), titleRange(2, 1));
        QFile aside(path + ".unreadable");
        EXPECT_TRUE(aside.open(QIODevice::ReadOnly)) << "the file is kept aside";
        EXPECT_EQ(aside.readAll(), c.content);
        // The list is released before the next case resets the store under it.
        driver.setRoot(nullptr);
    }
}

// ---- announcements ---------------------------------------------------------------------------

QJsonArray news(int from, int count) {
    QJsonArray items;
    for (int n = from; n < from + count; ++n)
        items.append(QJsonObject{{"news_id", QString::number(n)},
                                 {"title", QStringLiteral("公告%1").arg(n)},
                                 {"intro", QStringLiteral("简介%1").arg(n)},
                                 {"add_datetime", "2015-06-15 10:00:00"},
                                 {"info", QStringLiteral("<p>正文%1</p>").arg(n)},
                                 {"unknown", "ignored"}});
    return items;
}

// Reuses the member, token and overlay set-up. It also keeps the navigation stack so the detail
// page can be looked up on it.
class Announcements : public Notifications {
protected:
    std::shared_ptr<SiteAnnouncementVC> openAnnouncements() {
        auto list = std::make_shared<SiteAnnouncementVC>();
        list->setTitle(QStringLiteral("公告"));
        nav = driver.showInNavigation(list);
        return list;
    }
    // Queues a one-time getNews reply with the given status. The paging test relies on queued
    // replies being used in the order they were queued.
    void scriptOnce(const QJsonObject& body, int status = 200) {
        sandbox::Reply r = sandbox::Reply::json(body);
        r.status = status;
        sandbox().scriptOnce(QStringLiteral("getNews"), r);
    }
    // The offset of every getNews request, in the order they were sent.
    QStringList offsets() {
        QStringList sent;
        for (const auto& request : sandbox().requestsFor(QStringLiteral("getNews")))
            sent << request.parameter(QStringLiteral("offset"));
        return sent;
    }

    std::shared_ptr<ui::NavigationController> nav;
};

// Five queued replies: offset 0 with 10 rows, offset 10 failing with status 500, the same page
// again, offset 20 with 2 rows, and offset 30 answering code 2.
TEST_F(Announcements, PagesByTensRetriesAFailedPageAndStopsAtTheEnd) {
    scriptOnce({{"code", 1}, {"data", news(1, 10)}});
    scriptOnce({{"code", 1}, {"data", news(11, 10)}}, 500);
    scriptOnce({{"code", 1}, {"data", news(11, 10)}});
    scriptOnce({{"code", 1}, {"data", news(21, 2)}});
    scriptOnce({{"code", 2}, {"txt", "没有了"}});
    auto list = openAnnouncements();
    ASSERT_TRUE(driver.waitUntil([&] { return list->dataArray().size() == 10; }));
    // Four load-more rounds: the failing page, its retry, the 2-row page, and the code-2 end.
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(support::loadMore(driver, list->tableView()));
    // The failed page is asked for again at offset 10 rather than skipped.
    EXPECT_EQ(offsets(), (QStringList{"0", "10", "10", "20", "30"}));
    // 10 + 10 + 2 = 22 rows; nothing came from the failure or the end reply. After the end reply,
    // the footer is gone.
    EXPECT_EQ(list->dataArray().size(), 22);
    EXPECT_FALSE(support::hasLoadMore(list->tableView()));
    // The first request carries exactly five parameters, with rows fixed at 10.
    const auto request = sandbox().requestsFor(QStringLiteral("getNews")).constFirst();
    EXPECT_EQ(request.parameters.keys(),
              (QStringList{"action", "duid", "offset", "rows", "token"}));
    EXPECT_EQ(request.parameter(QStringLiteral("rows")), QStringLiteral("10"));

    // An announcement row: no delete button, "查看详情" with its arrow.
    auto* cell = dynamic_cast<NotificationCell*>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->deleteBtn()->isHidden());
    EXPECT_FALSE(cell->toDetailViewLabel()->isHidden());
    EXPECT_FALSE(cell->arrowToRight()->isHidden());
    EXPECT_EQ(cell->descLabel()->text(), QStringLiteral("简介1"));

    // A pull-down starts again at the first page and replaces the list.
    scriptOnce({{"code", 1}, {"data", news(50, 1)}});
    list->headerRefresh();
    ASSERT_TRUE(driver.waitUntil([&] { return list->dataArray().size() == 1; }));
    EXPECT_EQ(offsets().constLast(), QStringLiteral("0"));
}

// Codes -1 and -2 both lead to the warning and remove the token. Each round restores the token and
// clears the root, so the second round starts like the first.
TEST_F(Announcements, LostLogInShowsTheWarning) {
    for (int code : {-1, -2}) {
        scriptOnce({{"code", code}, {"txt", "请重新登录"}});
        openAnnouncements();
        ASSERT_TRUE(driver.waitForAlert());
        EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
        EXPECT_FALSE(Config::token().has_value());
        driver.setRoot(nullptr);
        Config::setToken(QStringLiteral("tok-5"));
    }
}

// The page's script would change the document title to "Ran". Reading back "Static" shows the
// script did not run.
TEST_F(Announcements, RowOpensItsPageWithoutRunningItsScripts) {
    const QString html =
        QStringLiteral("<html><head><title>Static</title></head><body style=\"margin:0\">"
                       "<div style=\"height:1000px\">通知正文</div>"
                       "<script>document.title = 'Ran';</script></body></html>");
    scriptOnce({{"code", 1},
                {"data", QJsonArray{QJsonObject{
                             {"news_id", "9"}, {"title", "系统维护"}, {"info", html}}}}});
    auto list = openAnnouncements();
    ASSERT_TRUE(driver.waitUntil([&] { return list->dataArray().size() == 1; }));
    ASSERT_TRUE(driver.tapRow(list->tableView(), {0, 0}));
    driver.settle();
    EXPECT_EQ(driver.navigationTitles(), (QStringList{"公告", "系统维护"}));
    auto detail = std::dynamic_pointer_cast<AnnounceMentDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    // Without a web engine, the test stops here instead of waiting for a layout that cannot
    // happen.
    ASSERT_TRUE(detail->webView()->isEngineAvailable());
    ASSERT_TRUE(
        driver.waitUntil([&] { return detail->webView()->frame().height() == 1000; }, 20000));
    EXPECT_EQ(detail->webView()->documentTitle(), QStringLiteral("Static"));
    // For the 1000 px page, the scroll content is 1020 tall and the web view sits at (15, 15).
    EXPECT_EQ(detail->scrollView()->contentSize().height, 1020);
    EXPECT_EQ(detail->webView()->frame().origin, (ui::Point{15, 15}));
}

} // namespace
