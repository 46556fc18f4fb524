/*
 * Tests how ListPager runs a table's pull-down header and pull-up footer. Each pull hands the
 * screen a Ticket. The test then reports an outcome for that ticket with loaded, noMore or failed,
 * or passes a server reply through route() or a request's handlers through outcomes(). It then
 * checks the page counter, whether the footer is on the table, and the state of each indicator.
 * PagedList stands in for the screen and only records tickets, so every load stays open until the
 * test ends it. Every test loads a first page with loadFirstPage before anything else, and a newer
 * pull makes older tickets stale.
 */
#include "common/lists/ListPager.h"
#include "net/ServerClient.h"
#include "net/ServerReply.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "support/ListScreen.h"
#include "support/ScreenDriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using State = kit::RefreshComponent::State;

// A list screen of 44-point rows paged ten at a time; every load waits for the test to give
// its outcome.
class PagedList : public ui::ViewController, public ui::TableViewDataSource {
public:
    // The row count comes only from the test, through rows; no ticket or outcome changes it.
    int tableViewNumberOfRowsInSection(ui::TableView*, int) override { return rows; }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath&) override {
        // Cells carry no content. Only the count and the 44-point height matter, so twenty rows
        // make 880 points of content, more than the 504-point table.
        return new ui::TableViewCell;
    }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        table = new ui::TableView({0, 0, 320, 504}, ui::TableViewStyle::Plain);
        table->setRowHeight(44);
        table->setDataSource(this);
        view()->addSubview(table);
        // The pager is built only once the table is in the view. Its load callback just keeps the
        // ticket, so no load finishes until the test calls an outcome with that ticket.
        pager = std::make_unique<ListPager>(
            table, [this](const ListPager::Ticket& ticket) { tickets.push_back(ticket); });
        pager->attach();
    }

    ui::TableView* table = nullptr;
    std::unique_ptr<ListPager> pager;
    // Tickets are kept in the order the loads were asked for, so back() is the newest.
    std::vector<ListPager::Ticket> tickets;
    // Stays 0 until loadFirstPage sets twenty rows.
    int rows = 0;
};

class ListPagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_shared<PagedList>();
        // Showing the screen runs viewDidLoad, which builds the table and the pager before any
        // test pulls.
        driver.showInNavigation(list);
    }

    // Pulls and waits for the load it asks for.
    ListPager::Ticket pull(bool down) {
        // The count is taken before the pull, so a ticket from an earlier load cannot satisfy the
        // wait below.
        const size_t before = list->tickets.size();
        if (down)
            support::pullDown(list->table);
        else
            EXPECT_TRUE(support::pullUp(driver, list->table));
        // A drag produces a load only when the test sees the ticket count grow.
        EXPECT_TRUE(driver.waitUntil([&] { return list->tickets.size() > before; }));
        // If no ticket ever arrived this returns an empty Ticket rather than reading back() of an
        // empty vector. If older tickets exist, back() after a timeout is an older one.
        return list->tickets.empty() ? ListPager::Ticket{} : list->tickets.back();
    }
    // A first page of twenty rows is in.
    void loadFirstPage() {
        // A pull-down asks for a replacing load of page 0.
        const auto first = pull(true);
        // The rows are in place and the table reloaded before loaded() reports the outcome, the
        // same order a screen would use.
        list->rows = 20;
        list->table->reloadData();
        list->pager->loaded(first);
    }
    // Both look the indicator up on the table each time. footer() gives nullptr once the pager has
    // taken the footer off.
    kit::RefreshHeader* header() const { return kit::RefreshHeader::headerOf(list->table); }
    kit::RefreshFooter* footer() const { return kit::RefreshFooter::footerOf(list->table); }

    support::ScreenDriver driver;
    std::shared_ptr<PagedList> list;
};

} // namespace

// Traces the counter with a page size of ten: page 0 is in, so a load-more asks for offset 10.
// Failing it keeps the counter at 0, so the next pull asks for 10 again. Loading that moves the
// counter to 1, so the next pull asks for 20. Ending that one with noMore keeps the counter at 1
// and takes the footer off.
TEST_F(ListPagerTest, AFailedOrEmptyLoadMoreAsksForTheSamePageNext) {
    loadFirstPage();
    const auto second = pull(false);
    EXPECT_EQ(ListPager::offset(second, 10), 10);
    EXPECT_FALSE(second.replace);
    list->pager->failed(second);
    EXPECT_EQ(list->pager->page(), 0);

    const auto again = pull(false);
    EXPECT_EQ(ListPager::offset(again, 10), 10);
    list->pager->loaded(again);
    EXPECT_EQ(list->pager->page(), 1);

    const auto third = pull(false);
    EXPECT_EQ(ListPager::offset(third, 10), 20);
    list->pager->noMore(third);
    EXPECT_EQ(list->pager->page(), 1);
    EXPECT_EQ(footer(), nullptr);
}

// After a noMore has removed the footer, the footer is already back as soon as the replacing pull
// starts, before that load has any outcome. A reload that ends with noMore removes it again and
// ends the header. Only the next headerRefresh() puts it back.
TEST_F(ListPagerTest, EveryReplacingLoadPutsTheFooterBackAndStartsAtPageZero) {
    loadFirstPage();
    list->pager->noMore(pull(false));
    ASSERT_EQ(footer(), nullptr);

    const auto reload = pull(true);
    EXPECT_EQ(reload.page, 0);
    EXPECT_TRUE(reload.replace);
    EXPECT_NE(footer(), nullptr);
    list->pager->loaded(reload);
    EXPECT_EQ(ListPager::offset(pull(false), 10), 10);

    // A first page with nothing in it has no more pages: no footer until the next reload.
    const auto empty = pull(true);
    list->pager->noMore(empty);
    EXPECT_EQ(footer(), nullptr);
    // The header ends on the reload's noMore as well, even though that outcome removes the footer.
    EXPECT_EQ(header()->state(), State::Idle);
    list->pager->headerRefresh();
    EXPECT_NE(footer(), nullptr);
}

// A load-more followed by a reload: the reload makes the load-more stale and its footer stops at
// once. Any outcome on the stale ticket leaves the counter, the running header and the footer as
// they were. Among reloads, only the newest ticket ends the header.
TEST_F(ListPagerTest, OutcomesOfSupersededLoadsAreNotCurrentAndChangeNothing) {
    loadFirstPage();
    const auto loadMore = pull(false);
    const auto reload = pull(true); // supersedes the load-more; its footer stops turning
    EXPECT_EQ(footer()->state(), State::Idle);
    EXPECT_FALSE(list->pager->isCurrent(loadMore));
    EXPECT_TRUE(list->pager->isCurrent(reload));

    list->pager->failed(loadMore);
    EXPECT_EQ(list->pager->page(), 0);
    EXPECT_TRUE(header()->isRefreshing()); // the reload still runs
    list->pager->noMore(loadMore);
    EXPECT_NE(footer(), nullptr);

    // A reload started by the screen while another runs: only the newest ends the header.
    list->pager->headerRefresh();
    // headerRefresh() hands out its ticket synchronously, so the newest ticket can be read right
    // away without a wait.
    const auto newest = list->tickets.back();
    list->pager->loaded(reload);
    EXPECT_FALSE(list->pager->isCurrent(reload));
    // The older reload's loaded() is no longer current, so the header keeps turning until the
    // newest ticket ends.
    EXPECT_TRUE(header()->isRefreshing());
    list->pager->loaded(newest);
    EXPECT_EQ(header()->state(), State::Idle);
}

// Runs each of the three outcomes against a reload, a load-more, and both kinds of load after
// invalidate(). In every case the indicator that was turning must be idle afterwards.
TEST_F(ListPagerTest, IndicatorsEndOnEveryOutcome) {
    using Outcome = void (ListPager::*)(const ListPager::Ticket&);
    // Member pointers let one loop body call each outcome in turn.
    const std::pair<const char*, Outcome> outcomes[] = {{"loaded", &ListPager::loaded},
                                                        {"no more", &ListPager::noMore},
                                                        {"failed", &ListPager::failed}};
    loadFirstPage();
    for (const auto& [name, outcome] : outcomes) {
        SCOPED_TRACE(name);
        const auto reload = pull(true);
        EXPECT_TRUE(header()->isRefreshing());
        (list->pager.get()->*outcome)(reload);
        EXPECT_EQ(header()->state(), State::Idle);

        // After a noMore on a reload the footer is gone, and headerRefresh() puts it back so the
        // pull-up below can start a load-more.
        list->pager->headerRefresh();
        const auto loadMore = pull(false);
        EXPECT_TRUE(footer()->isRefreshing());
        (list->pager.get()->*outcome)(loadMore);
        // A noMore on a load-more takes the footer off, so its state is checked only when it is
        // still there.
        if (footer()) {
            EXPECT_EQ(footer()->state(), State::Idle);
        }

        // Loads dropped by the screen (another list shown meanwhile) end their indicators too.
        list->pager->headerRefresh();
        const auto dropped = pull(true);
        // invalidate() drops the running load, as a screen does when another list is shown. The
        // outcome that follows still has to end the indicator.
        list->pager->invalidate();
        (list->pager.get()->*outcome)(dropped);
        EXPECT_EQ(header()->state(), State::Idle);
        list->pager->headerRefresh();
        const auto droppedMore = pull(false);
        list->pager->invalidate();
        (list->pager.get()->*outcome)(droppedMore);
        EXPECT_EQ(footer()->state(), State::Idle);
    }
}

// Each case starts from a fresh first page, pulls down (replacing) or up, and routes a reply. The
// case then checks the result, how many rows reached the page block, whether the footer is on the
// table, the counter, and that no indicator is left turning.
TEST_F(ListPagerTest, RouteTakesEachFormOfPageReply) {
    // Builds an array of count objects, each holding only its index as id.
    const auto items = [](int count) {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(QJsonObject{{"id", i}});
        return list;
    };
    using Routed = ListPager::Routed;
    struct Case {
        const char* name;
        bool replace;
        ServerReply reply;
        ListPager::RouteOptions options;
        Routed routed;
        int handed;    // the rows handed to the page; -1: the page is not called
        bool footer;   // the footer is on the table afterwards
        int pageAfter; // the counter afterwards
    };
    // Wraps rows under "list", which is the key underList reads them from.
    const auto withList = [](QJsonArray list) { return QJsonObject{{"list", list}}; };
    ListPager::RouteOptions underList;
    underList.listKey = "list";
    ListPager::RouteOptions fullPageOfTen;
    fullPageOfTen.fullPage = 10;
    ListPager::RouteOptions emptiesOnNoMore;
    emptiesOnNoMore.emptyOnNoMore = true;
    ListPager::RouteOptions keepsFooter;
    keepsFooter.keepFooterOnNoMore = true;
    ListPager::RouteOptions allButExpiredEnd;
    // Gets the reply's code. Every code except -1 counts as no more, so the cases below route code
    // 0 to NoMore and -1 to Other.
    allButExpiredEnd.isNoMore = [](int code) { return code != -1; };
    // Traced from these cases: code 1 routes to Page, code 2 to NoMore, and code 0 to Other unless
    // isNoMore says otherwise. The counter reaches 1 only for a load-more that routes to Page.
    // With fullPage of ten, a short page (4 rows, or 0 on a reload) takes the footer off.
    // Non-array data hands zero rows. A NoMore calls the page block, with zero rows, only for a
    // replacing load with emptyOnNoMore set.
    const std::vector<Case> cases = {
        {"a page", false, {1, "", items(10), {}}, {}, Routed::Page, 10, true, 1},
        {"not an array", true, {1, "", QJsonObject{}, {}}, {}, Routed::Page, 0, true, 0},
        {"rows under a key",
         true,
         {1, "", withList(items(3)), {}},
         underList,
         Routed::Page,
         3,
         true,
         0},
        {"a full page", false, {1, "", items(10), {}}, fullPageOfTen, Routed::Page, 10, true, 1},
        {"a short page is the last",
         false,
         {1, "", items(4), {}},
         fullPageOfTen,
         Routed::Page,
         4,
         false,
         1},
        {"a short first page",
         true,
         {1, "", items(0), {}},
         fullPageOfTen,
         Routed::Page,
         0,
         false,
         0},
        {"no more", false, {2, "", {}, {}}, {}, Routed::NoMore, -1, false, 0},
        {"no more keeps the rows", true, {2, "", {}, {}}, {}, Routed::NoMore, -1, false, 0},
        {"no more empties", true, {2, "", {}, {}}, emptiesOnNoMore, Routed::NoMore, 0, false, 0},
        {"no more after a page keeps them",
         false,
         {2, "", {}, {}},
         emptiesOnNoMore,
         Routed::NoMore,
         -1,
         false,
         0},
        {"no more keeps the footer",
         false,
         {2, "", {}, {}},
         keepsFooter,
         Routed::NoMore,
         -1,
         true,
         0},
        {"another code", false, {0, "忙", {}, {}}, {}, Routed::Other, -1, true, 0},
        {"another code that ends",
         false,
         {0, "", {}, {}},
         allButExpiredEnd,
         Routed::NoMore,
         -1,
         false,
         0},
        {"expired", false, {-1, "", {}, {}}, allButExpiredEnd, Routed::Other, -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a reload, which puts the footer back whatever the previous case
        // left. The counter is at 0 and twenty rows are in.
        loadFirstPage();
        const auto ticket = pull(c.replace);
        int handed = -1;
        // The block runs only when the page gets rows. handed stays -1 when it is not called.
        const Routed routed = list->pager->route(
            ticket, c.reply, [&](const QJsonArray& page) { handed = int(page.size()); }, c.options);
        EXPECT_EQ(routed, c.routed);
        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(footer() != nullptr, c.footer);
        EXPECT_EQ(list->pager->page(), c.pageAfter);
        EXPECT_FALSE(support::refreshing(list->table));
    }
}

// A route result can be Superseded, and then no notice shows. The "no more" notice appears on
// noticeView only when a current ticket's reply routes to NoMore. A Page route hands the rows and
// shows no notice.
TEST_F(ListPagerTest, TheNoMoreNoticeShowsOnlyForACurrentReply) {
    // Reads the label of the HUD on the screen's view, or an empty string when there is none.
    const auto notice = [&] {
        auto* hud = kit::ProgressHUD::HUDForView(list->view());
        return hud ? hud->labelText() : QString();
    };
    ListPager::RouteOptions options;
    options.noMoreNotice = "没有更多记录";
    options.noticeView = list->view();
    loadFirstPage();
    const auto stale = pull(false);
    const auto reload = pull(true);
    bool handed = false;
    EXPECT_EQ(list->pager->route(
                  stale, {2, "", {}, {}}, [&](const QJsonArray&) { handed = true; }, options),
              ListPager::Routed::Superseded);
    EXPECT_TRUE(notice().isEmpty());

    EXPECT_EQ(list->pager->route(
                  reload, {1, "", QJsonArray{1, 2}, {}}, [&](const QJsonArray&) { handed = true; },
                  options),
              ListPager::Routed::Page);
    EXPECT_TRUE(handed);
    EXPECT_TRUE(notice().isEmpty());

    // A null page block is accepted here, since a NoMore reply does not call it.
    EXPECT_EQ(list->pager->route(pull(false), {2, "", {}, {}}, nullptr, options),
              ListPager::Routed::NoMore);
    EXPECT_EQ(notice(), "没有更多记录");
}

// A list request's outcomes from its pager: a lost log-in or a failure on the way fails the
// ticket after the screen's own block (the indicator ends, the next pull asks for the same page
// again). With the screen as presenter, the policy's alert or notice is the pager's to show, and
// it shows for a current ticket only, never for a reply whose log-in has ended.
TEST_F(ListPagerTest, ARequestsOutcomesFailItsTicketAndOnlyACurrentOneTells) {
    // A presenter that only records what it was asked to show. The policy is written as a number
    // so the results can be compared as text.
    class Telling : public PMHttpTool::Presenter {
    public:
        void presentLoginLost(const ServerReply&, PMHttpTool::LoginLost policy) override {
            told << QStringLiteral("log-in alert %1").arg(int(policy));
        }
        void presentTransportFailure(const ns::HttpError&,
                                     PMHttpTool::TransportFailed policy) override {
            told << QStringLiteral("failure %1").arg(int(policy));
        }
        void presentRefusal(const QString&) override { told << QStringLiteral("refusal"); }
        QStringList told;
    };
    using Outcomes = PMHttpTool::Outcomes;
    const auto lostLogIn = [](const Outcomes& o) { o.onLoginLost(ServerReply{}); };
    const auto failedOnTheWay = [](const Outcomes& o) { o.onTransportFailed(ns::HttpError{}); };
    const auto logInEnded = [](const Outcomes& o) { o.onLogInEnded(); };
    struct Case {
        const char* what;
        std::function<void(const Outcomes&)> end;
        bool presenter;
        QString told; // by a current ticket's outcome
    };
    // The failure text carries the Notice policy that own asks for in transportFailed.
    const QString notice =
        QStringLiteral("failure %1").arg(int(PMHttpTool::TransportFailed::Notice));
    const QString loginAlert =
        QStringLiteral("log-in alert %1").arg(int(PMHttpTool::LoginLost::AlertThenLogin));
    const Case cases[] = {
        {"lost log-in", lostLogIn, false, {}},
        {"failure on the way", failedOnTheWay, false, {}},
        {"lost log-in, told by the pager", lostLogIn, true, loginAlert},
        {"failure on the way, told by the pager", failedOnTheWay, true, notice},
        {"reply after its log-in ended", logInEnded, false, {}},
        {"reply after its log-in ended, told by the pager", logInEnded, true, {}},
    };
    loadFirstPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new presenter for each case, so what it was told starts empty.
        Telling screen;
        QStringList ran;
        // Each of the screen's own handlers records "own". Fields that are not named keep their
        // defaults.
        const Outcomes own = {
            .onLoginLost = [&ran](const ServerReply&) { ran << QStringLiteral("own"); },
            .transportFailed = PMHttpTool::TransportFailed::Notice,
            .onTransportFailed = [&ran](const ns::HttpError&) { ran << QStringLiteral("own"); },
            .onLogInEnded = [&ran] { ran << QStringLiteral("own"); }};
        // Builds the request's handlers with or without the screen as presenter, depending on the
        // case.
        const auto outcomes = [&](const ListPager::Ticket& ticket) {
            return c.presenter ? list->pager->outcomes(ticket, own, screen)
                               : list->pager->outcomes(ticket, own);
        };

        const int page = list->pager->page();
        const auto more = pull(false);
        // Calls exactly one of the wrapped handlers, as the case's request would.
        c.end(outcomes(more));
        // The screen's own block runs exactly once. The counter stays put, so the next pull asks
        // for the same page again.
        EXPECT_EQ(ran, QStringList{QStringLiteral("own")});
        EXPECT_EQ(list->pager->page(), page);
        EXPECT_EQ(footer()->state(), State::Idle);
        EXPECT_EQ(screen.told, c.told.isEmpty() ? QStringList() : QStringList{c.told});

        // Superseded by a reload: the indicator ends, nothing is told.
        screen.told.clear();
        const auto stale = pull(false);
        const auto reload = pull(true);
        c.end(outcomes(stale));
        EXPECT_EQ(footer()->state(), State::Idle);
        EXPECT_TRUE(screen.told.isEmpty());
        // Ends the reload, so the next case starts with no load running and the footer on the
        // table.
        list->pager->loaded(reload);
    }
}
