/*
 * Tests SegmentedLists, which switches one screen between several paged lists, two of them on one
 * shared table view. A test screen builds three lists and records every load request the pager
 * callback makes, and no load is ever answered on its own. The tests then drive refresh gestures
 * and segment choices. With Hidden::DropLoads, choosing another list makes the old list's ticket
 * stale and moves the refresh strips of the shared table to the list now shown. With
 * Hidden::KeepLoads, a list on a table of its own keeps its pending load and its refreshing header
 * while another list is shown.
 */
#include "common/lists/SegmentedLists.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "support/ListScreen.h"
#include "support/ScreenDriver.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Two lists of one screen: a shared table for segments 0 and 1, a table of its own for
// segment 2. Every load waits for the test to give its outcome.
class SegmentedScreen : public ui::ViewController, public ui::TableViewDataSource {
public:
    // The policy is only stored here, because the lists are built in viewDidLoad, once the view
    // exists.
    explicit SegmentedScreen(SegmentedLists::Hidden hidden) : hidden_(hidden) {}

    // A fixed 20 rows of 44 points each gives every table 880 points of content inside a
    // 504-point-high frame.
    int tableViewNumberOfRowsInSection(ui::TableView*, int) override { return 20; }
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath&) override {
        // A fresh blank cell for every row, with no reuse.
        return new ui::TableViewCell;
    }

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // Both tables must exist before SegmentedLists is built, because the list descriptors
        // below refer to them.
        shared = makeTable();
        own = makeTable();
        // Segments 0 and 1 both use `shared`; only segment 0 has an empty text, and `{}` leaves
        // the other two without one. The loader only records the segment and ticket, so a load
        // stays current until a test ends it through the pager.
        lists = std::make_unique<SegmentedLists>(
            std::vector<SegmentedLists::List>{{shared, "没有新问卷"}, {shared, {}}, {own, {}}},
            [this](int segment, const ListPager::Ticket& ticket) {
                loads.push_back({segment, ticket});
            },
            0, hidden_);
        // The screen starts with segment 0 shown.
        lists->show(0);
    }

    // Both tables get the same 320 by 504 frame at the origin, so they lie on top of each other in
    // the view.
    ui::TableView* makeTable() {
        auto* table = new ui::TableView({0, 0, 320, 504}, ui::TableViewStyle::Plain);
        table->setRowHeight(44);
        table->setDataSource(this);
        view()->addSubview(table);
        return table;
    }

    // One recorded load: the segment that asked and the ticket its pager issued, which the tests
    // later check with isCurrent.
    struct Load {
        int segment;
        ListPager::Ticket ticket;
    };
    ui::TableView* shared = nullptr;
    ui::TableView* own = nullptr;
    std::unique_ptr<SegmentedLists> lists;
    std::vector<Load> loads;

private:
    SegmentedLists::Hidden hidden_;
};

class SegmentedListsTest : public ::testing::Test {
protected:
    // The tests read screen->lists right after this returns, so showing the screen through the
    // driver is what loads its view and builds the lists.
    std::shared_ptr<SegmentedScreen> open(SegmentedLists::Hidden hidden) {
        auto screen = std::make_shared<SegmentedScreen>(hidden);
        driver.showInNavigation(screen);
        return screen;
    }
    support::ScreenDriver driver;
};

} // namespace

TEST_F(SegmentedListsTest, ChoosingAnotherListDropsTheLoadsOfTheOneShownBefore) {
    auto screen = open(SegmentedLists::Hidden::DropLoads);
    SegmentedLists& lists = *screen->lists;
    // Starting the header of segment 0 issues a load, which reaches the callback asynchronously,
    // hence the wait on the count.
    lists.pager(0).beginRefreshing();
    ASSERT_TRUE(driver.waitUntil([&] { return screen->loads.size() == 1; }));
    const auto first = screen->loads.back();
    EXPECT_EQ(first.segment, 0);

    // Under DropLoads, choosing segment 1 makes segment 0's ticket stale.
    lists.show(1);
    EXPECT_EQ(lists.shown(), 1);
    EXPECT_FALSE(lists.pager(0).isCurrent(first.ticket));
    // The dropped load's header stopped, and the shown list's strips are on the shared table.
    EXPECT_FALSE(support::refreshing(screen->shared));
    // A pull on the shared table now asks for segment 1, which shows the strips were handed to the
    // list now shown.
    support::pullDown(screen->shared);
    ASSERT_TRUE(driver.waitUntil([&] { return screen->loads.size() == 2; }));
    EXPECT_EQ(screen->loads.back().segment, 1);

    // Choosing the shown list again drops nothing; a list that is not there is ignored.
    const auto second = screen->loads.back();
    // Choosing the shown list again, and the indexes 3 and -1 outside the three lists, leave
    // segment 1 shown and its ticket current.
    lists.show(1);
    lists.show(3);
    lists.show(-1);
    EXPECT_EQ(lists.shown(), 1);
    EXPECT_TRUE(lists.pager(1).isCurrent(second.ticket));
    EXPECT_EQ(lists.emptyText(0), "没有新问卷");
    EXPECT_TRUE(lists.emptyText(1).isEmpty());
}

TEST_F(SegmentedListsTest, ListsInViewsOfTheirOwnMayKeepTheirLoadsWhileHidden) {
    auto screen = open(SegmentedLists::Hidden::KeepLoads);
    SegmentedLists& lists = *screen->lists;
    lists.show(2);
    lists.pager(2).beginRefreshing();
    ASSERT_TRUE(driver.waitUntil([&] { return screen->loads.size() == 1; }));
    const auto load = screen->loads.back();
    EXPECT_EQ(load.segment, 2);

    // Under KeepLoads, segment 2 keeps its ticket and its refreshing header although segment 0 is
    // now shown.
    lists.show(0);
    EXPECT_TRUE(lists.pager(2).isCurrent(load.ticket));
    EXPECT_TRUE(support::refreshing(screen->own));
    // Ending the kept load through its own ticket stops the header of the hidden table.
    lists.pager(2).loaded(load.ticket);
    EXPECT_FALSE(support::refreshing(screen->own));
    // Switching did not take the header off the shared table or the footer off the table of its
    // own.
    EXPECT_NE(kit::RefreshHeader::headerOf(screen->shared), nullptr);
    EXPECT_NE(kit::RefreshFooter::footerOf(screen->own), nullptr);
}
