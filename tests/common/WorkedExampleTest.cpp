// The worked example of docs/architecture.md: a list screen and a form with a submit, written from
// that page alone (the list kit, the send call, the tap guard, the notices), each driven as a
// member would against the sandbox. A newcomer's first screens start from a copy of these two.
#include "common/lists/FrameRows.h"
#include "common/lists/PagedListViewController.h"
#include "common/widgets/HUDView.h"
#include "net/Config.h"
#include "net/LoadingOverlay.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/TapGuard.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/ListScreen.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QJsonArray>

namespace {

// ---- The list screen -----------------------------------------------------------------------

// One row's frame: the record and the height of its cell.
struct NoticeFrame {
    QString title;
    double cellHeight() const { return 44; }
};

// Ten notices a page ("getNews"), one title a row.
class NoticeListScreen : public PagedListViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
public:
    static constexpr int kRows = 10;
    ui::TableView* table = nullptr;
    FrameRows<NoticeFrame> rows;

    int tableViewNumberOfRowsInSection(ui::TableView*, int) override { return rows.count(); }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override {
        auto* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("notice"));
        if (!cell)
            cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, QStringLiteral("notice"));
        cell->textLabel()->setText(rows.at(path).title);
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override {
        return rows.height(path);
    }

protected:
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        table = new ui::TableView(view()->bounds(), ui::TableViewStyle::Plain);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
        setupPager(table);
        beginRefreshing();
    }
    void loadPage(const ListPager::Ticket& ticket) override {
        PMHttpTool::send(this, PMHttpTool::Road::Quiet,
                         RequestParams::member(QStringLiteral("getNews"))
                             .add(QStringLiteral("offset"), ListPager::offset(ticket, kRows))
                             .add(QStringLiteral("rows"), kRows),
                         pageOutcomes(ticket, [this, ticket](const ServerReply& reply) {
                             pager().route(ticket, reply, [&](const QJsonArray& items) {
                                 rows.take(items, ticket.replace, [](const QJsonObject& item) {
                                     return NoticeFrame{
                                         item.value(QStringLiteral("title")).toString()};
                                 });
                                 table->reloadData();
                             });
                         }));
    }
};

// ---- The form with a submit ----------------------------------------------------------------

// A title and one submit ("feedback"): empty, it asks for a title and sends nothing; a second
// tap while the request is under way does nothing; the outcome is told.
class FeedbackFormScreen : public BaseViewController {
public:
    ui::TextField* title = nullptr;
    ui::Button* submit = nullptr;
    TapGuard submitTap;

protected:
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        title = new ui::TextField({15, 20, 290, 40});
        view()->addSubview(title);
        submit = new ui::Button({15, 80, 290, 40});
        submit->setTitle(QStringLiteral("提交"));
        submit->addTarget([this] { send(); }, ui::ControlEvent::TouchUpInside);
        view()->addSubview(submit);
    }

private:
    void send() {
        if (submitTap.busy())
            return;
        if (title->text().trimmed().isEmpty()) {
            showAlert(QStringLiteral("提示"), QStringLiteral("请输入主题"));
            return;
        }
        PMHttpTool::send(
            {this, submitTap}, PMHttpTool::Road::Overlay,
            RequestParams::member(QStringLiteral("feedback"))
                .addFreeText(QStringLiteral("title"), title->text()),
            {.success =
                 [this](const ServerReply& reply) { showAlert(QStringLiteral("恭喜"), reply.txt); },
             .refusal = QStringLiteral("反馈提交失败")});
    }
};

class WorkedExample : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        HUDView::installAsLoadingOverlay();
        Config::setToken(QStringLiteral("demo-token"));
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        LoadingOverlay::install(nullptr);
        SandboxFixture::TearDown();
    }

    static QJsonArray notices(int from, int count) {
        QJsonArray items;
        for (int i = from; i < from + count; ++i)
            items.append(QJsonObject{{"title", QStringLiteral("公告 %1").arg(i)}});
        return items;
    }

    support::ScreenDriver driver;
};

} // namespace

TEST_F(WorkedExample, TheListLoadsItsFirstPageThenTheNextUntilNoMore) {
    scriptJson(QStringLiteral("getNews"), {{"code", 1}, {"data", notices(0, 10)}});
    auto screen = std::make_shared<NoticeListScreen>();
    driver.showInNavigation(screen);
    ASSERT_TRUE(driver.waitUntil([&] { return screen->rows.count() == 10; }));
    EXPECT_TRUE(driver.hasText(QStringLiteral("公告 0")));
    EXPECT_EQ(waitForRequest(QStringLiteral("getNews"))->parameter(QStringLiteral("offset")),
              QStringLiteral("0"));

    scriptJson(QStringLiteral("getNews"), {{"code", 1}, {"data", notices(10, 3)}});
    ASSERT_TRUE(support::loadMore(driver, screen->table));
    EXPECT_EQ(screen->rows.count(), 13);
    EXPECT_EQ(
        sandbox().requestsFor(QStringLiteral("getNews")).last().parameter(QStringLiteral("offset")),
        QStringLiteral("10"));

    // Code 2 is "no more": the rows stay and the footer goes.
    scriptJson(QStringLiteral("getNews"), {{"code", 2}, {"txt", QStringLiteral("没有更多了")}});
    ASSERT_TRUE(support::loadMore(driver, screen->table));
    EXPECT_EQ(screen->rows.count(), 13);
    EXPECT_FALSE(support::hasLoadMore(screen->table));
}

TEST_F(WorkedExample, AFailedPageTellsTheMemberAndKeepsTheRows) {
    scriptJson(QStringLiteral("getNews"), {{"code", 1}, {"data", notices(0, 10)}});
    auto screen = std::make_shared<NoticeListScreen>();
    driver.showInNavigation(screen);
    ASSERT_TRUE(driver.waitUntil([&] { return screen->rows.count() == 10; }));

    sandbox().script(QStringLiteral("getNews"), sandbox::Reply::text(500, QStringLiteral("x")));
    ASSERT_TRUE(support::loadMore(driver, screen->table));
    EXPECT_EQ(screen->rows.count(), 10);
    EXPECT_FALSE(support::refreshing(screen->table));
    EXPECT_TRUE(support::hasLoadMore(screen->table)); // the member may pull again
}

TEST_F(WorkedExample, TheFormSendsOnceAndTellsTheOutcome) {
    auto screen = std::make_shared<FeedbackFormScreen>();
    driver.showInNavigation(screen);

    // Nothing typed: it asks, and sends nothing.
    ASSERT_TRUE(driver.tap(screen->submit));
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("请输入主题"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    EXPECT_EQ(sandbox().requestCount(QStringLiteral("feedback")), 0);

    // A double tap sends once; the server's words are shown; typed blanks arrive as typed.
    sandbox::Reply held = sandbox::Reply::json({{"code", 1}, {"txt", QStringLiteral("感谢反馈")}});
    held.gate = std::make_shared<sandbox::ReplyGate>();
    sandbox().scriptOnce(QStringLiteral("feedback"), held);
    ASSERT_TRUE(driver.type(screen->title, QStringLiteral("界面 很 好")));
    ASSERT_TRUE(driver.tap(screen->submit));
    ASSERT_TRUE(waitForRequest(QStringLiteral("feedback")));
    EXPECT_FALSE(driver.tap(screen->submit)); // the loading overlay covers the form
    screen->submit->sendActionsForControlEvents(
        ui::ControlEvent::TouchUpInside); // as if it had not
    held.gate->open();
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("感谢反馈"));
    ASSERT_TRUE(roundTrip());
    ASSERT_EQ(sandbox().requestCount(QStringLiteral("feedback")), 1);
    EXPECT_EQ(sandbox()
                  .requestsFor(QStringLiteral("feedback"))
                  .first()
                  .parameter(QStringLiteral("title")),
              QStringLiteral("界面 很 好"));
    ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));

    // A refusal without words says what failed.
    scriptJson(QStringLiteral("feedback"), {{"code", 0}});
    ASSERT_TRUE(driver.tap(screen->submit));
    ASSERT_TRUE(driver.waitForAlert());
    EXPECT_EQ(driver.topAlert()->title, QStringLiteral("警告"));
    EXPECT_EQ(driver.topAlert()->message, QStringLiteral("反馈提交失败"));
}
