/*
 * Checks a table view fed by a data source and delegate. ListScreen serves rows from a string list
 * and dequeues Row cells, making a new one only when none is pooled and counting each one made. It
 * gives rows 60 high (every tenth 90) under a 30 header, and it records each selection and clears
 * it at once. NestedListScreen puts a table that does not scroll, sized to all its rows, under a
 * 200-point band in a scroll view; sizeToRows must run after show. The helpers rowsShownInPage and
 * covers compare the cells a table holds with the rows the page shows.
 */
#include "platform/ui/TableView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"

#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace ui;

namespace {

// Counts prepareForReuse calls, so a test can check that a pooled cell was prepared exactly once
// before it came back.
class Row : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void prepareForReuse() override { ++prepared; }
    int prepared = 0;
};

// A list screen: one section of texts, rows 60 high except every tenth (90), a header of 30.
class ListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    QStringList rows;
    // An empty identifier gives unpooled cells; one test clears it.
    QString identifier = QStringLiteral("row");
    std::vector<IndexPath> selected;
    // Counts only cells built here, not dequeued ones. The tests use it to bound how many cells
    // reuse allows.
    int cellsMade = 0;
    // Stays null until the screen's view loads, which happens when the driver shows it.
    TableView* table = nullptr;

    // The section argument is ignored, so every table here has one section.
    int tableViewNumberOfRowsInSection(TableView*, int) override { return int(rows.size()); }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView* t, const IndexPath& p) override {
        auto* cell = t->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new Row(TableViewCellStyle::Default, identifier);
            ++cellsMade;
        }
        // The text is set on every call because a dequeued cell still shows its last row's text.
        cell->textLabel()->setText(rows.at(p.row));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView*, const IndexPath& p) override {
        // Rows 9, 19, 29 and so on are 90 high. Row 10 therefore starts at 30 + 9*60 + 90 = 660.
        return p.row % 10 == 9 ? 90 : 60;
    }
    double tableViewHeightForHeaderInSection(TableView*, int) override { return 30; }
    View* tableViewViewForHeaderInSection(TableView*, int) override {
        auto* header = new Label({0, 0, 320, 30});
        header->setText(QStringLiteral("最新"));
        return header;
    }
    void tableViewDidSelectRowAtIndexPath(TableView* t, const IndexPath& p) override {
        selected.push_back(p);
        // The row is deselected at once, so indexPathForSelectedRow is empty after any tap.
        t->deselectRowAtIndexPath(p, true);
    }

protected:
    void viewDidLoad() override {
        // At the bottom, the table's content offset is its content height minus these 504 points.
        table = new TableView({0, 0, 320, 504});
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }
};

// Appends the index to the prefix for each row; numbered(3, "x") gives x0, x1, x2.
QStringList numbered(int count, const QString& prefix = QStringLiteral("第")) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(prefix + QString::number(i));
    return list;
}

} // namespace

// Row 0 begins under the 30-point header. Twelve rows give 30 + 11*60 + 90 = 780. The point y 95
// falls in row 1, which spans 90 to 150.
TEST(TableView, RowsTakeTheDelegatesHeightsAfterTheHeader) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(12);
    driver.show(list);

    EXPECT_EQ(list->table->rectForRowAtIndexPath({0, 0}), Rect(0, 30, 320, 60));
    EXPECT_EQ(list->table->rectForRowAtIndexPath({0, 10}), Rect(0, 30 + 9 * 60 + 90, 320, 60));
    EXPECT_EQ(list->table->contentSize(), Size(320, 30 + 11 * 60 + 90));
    EXPECT_EQ(list->table->cellForRowAtIndexPath({0, 1})->frame(), Rect(0, 90, 320, 60));
    EXPECT_TRUE(driver.hasText(QStringLiteral("最新")));
    EXPECT_EQ(list->table->indexPathForRowAtPoint({5, 95}), IndexPath({0, 1}));
}

// About 504/60 rows fit, so at most 10 cells exist. After a jump to row 299, at most twice that
// many cells may have been made in total, so rows that leave must give their cells back to the
// pool.
TEST(TableView, LongListsBuildOnlyTheRowsInViewAndReuseThem) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(300);
    driver.show(list);
    const int shown = int(list->table->visibleCells().size());
    EXPECT_LE(shown, 10);
    EXPECT_TRUE(driver.hasText(QStringLiteral("第0")));
    EXPECT_FALSE(driver.hasText(QStringLiteral("第299")));

    list->table->scrollToRowAtIndexPath({0, 299}, TableViewScrollPosition::Bottom, false);

    EXPECT_TRUE(driver.hasText(QStringLiteral("第299")));
    EXPECT_FALSE(driver.hasText(QStringLiteral("第0")));
    EXPECT_LE(list->cellsMade, 2 * shown);
    EXPECT_EQ(list->table->contentOffset().y, list->table->contentSize().height - 504);
}

TEST(TableView, TappingARowSelectsItThroughTheDelegate) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(50);
    driver.show(list);

    // Row 40 is not on screen at first; tapRow still selects it and leaves its text showing.
    EXPECT_TRUE(driver.tapText(QStringLiteral("第2")));
    EXPECT_TRUE(driver.tapRow(list->table, {0, 40}));

    EXPECT_EQ(list->selected, (std::vector<IndexPath>{{0, 2}, {0, 40}}));
    EXPECT_FALSE(list->table->indexPathForSelectedRow().has_value());
    EXPECT_TRUE(driver.hasText(QStringLiteral("第40")));
}

TEST(TableView, RowsInsertedAtTheTopPushTheShownRowsDown) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(3);
    driver.show(list);
    const double offset = list->table->contentOffset().y;

    // The data source's rows change before the insert call, so the table finds 5 rows when it asks
    // after inserting.
    list->rows = numbered(2, QStringLiteral("新")) + list->rows;
    list->table->insertRowsAtIndexPaths({{0, 0}, {0, 1}}, TableViewRowAnimation::Top);

    // The offset does not move, so the old first row drops to row 2 at 30 + 2*60 = 150.
    EXPECT_EQ(list->table->contentOffset().y, offset);
    EXPECT_EQ(list->table->numberOfRowsInSection(0), 5);
    EXPECT_EQ(list->table->cellForRowAtIndexPath({0, 0})->textLabel()->text(),
              QStringLiteral("新0"));
    EXPECT_EQ(list->table->cellForRowAtIndexPath({0, 2})->frame().y(), 30 + 2 * 60);
}

TEST(TableView, ReloadAsksAgainAndDropsRowsThatAreGone) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(5);
    driver.show(list);

    // After the reload, the cells for rows 1 to 4 must leave the screen and not just keep their
    // old text.
    list->rows = {QStringLiteral("只剩一行")};
    list->table->reloadData();

    EXPECT_EQ(list->table->visibleCells().size(), 1u);
    EXPECT_TRUE(driver.hasText(QStringLiteral("只剩一行")));
    EXPECT_FALSE(driver.hasText(QStringLiteral("第1")));
}

TEST(TableView, HeaderAndFooterViewsFrameTheSections) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(2);
    driver.show(list);
    // The header and footer are set after show. The table widens them to its 320 and keeps their
    // heights.
    list->table->setTableHeaderView(new View({0, 0, 100, 120}));
    list->table->setTableFooterView(new View({0, 0, 100, 40}));

    EXPECT_EQ(list->table->tableHeaderView()->frame(), Rect(0, 0, 320, 120));
    // Rows start at 120 + 30 = 150. Two rows end at 270, where the footer begins, and the content
    // height is 270 + 40 = 310.
    EXPECT_EQ(list->table->rectForRowAtIndexPath({0, 0}).y(), 150);
    EXPECT_EQ(list->table->tableFooterView()->frame(), Rect(0, 270, 320, 40));
    EXPECT_EQ(list->table->contentSize().height, 310);
}

TEST(TableView, ReusedCellsComeBackUnhighlightedAndPrepared) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(300);
    driver.show(list);
    // QPointer becomes null if a cell is deleted, so the later lookup matches only cells that
    // still exist.
    std::vector<QPointer<TableViewCell>> first;
    for (TableViewCell* cell : list->table->visibleCells()) {
        // The highlight is set before scrolling, so a reused cell must have had it cleared on the
        // way out of the pool.
        cell->setHighlighted(true);
        first.emplace_back(cell);
    }

    list->table->scrollToRowAtIndexPath({0, 299}, TableViewScrollPosition::Bottom, false);

    int reused = 0;
    for (TableViewCell* cell : list->table->visibleCells()) {
        if (std::find(first.begin(), first.end(), cell) == first.end())
            continue;
        ++reused;
        EXPECT_FALSE(cell->isHighlighted());
        EXPECT_EQ(static_cast<Row*>(cell)->prepared, 1);
    }
    EXPECT_GT(reused, 0);
}

TEST(TableView, CellsWithoutAnIdentifierAreLetGoNotPooled) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    // With no identifier, dequeue never returns a cell, so each row brought into view builds a new
    // one.
    list->identifier.clear();
    list->rows = numbered(300);
    driver.show(list);
    std::vector<QPointer<TableViewCell>> first;
    for (TableViewCell* cell : list->table->visibleCells())
        first.emplace_back(cell);
    const int made = list->cellsMade;

    list->table->scrollToRowAtIndexPath({0, 299}, TableViewScrollPosition::Bottom, false);

    EXPECT_EQ(list->cellsMade, made + int(list->table->visibleCells().size()));
    // The cells that left may be deleted later rather than at once, so the test polls until every
    // pointer to them is null.
    EXPECT_TRUE(driver.waitUntil([&] {
        return std::all_of(first.begin(), first.end(), [](const auto& cell) { return !cell; });
    }));
}

TEST(TableView, ACellTheScreenDeletedIsAskedForAgain) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(5);
    driver.show(list);
    const auto shown = list->table->indexPathsForVisibleRows();

    // Deleting a cell from outside must make the table drop it at once and not keep a dangling
    // entry.
    delete list->table->cellForRowAtIndexPath({0, 1});

    EXPECT_FALSE(list->table->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(list->table->visibleCells().size(), shown.size() - 1);
    // After another layout, the table asks the data source for the missing row again and the same
    // rows show.
    list->table->setNeedsLayout();
    driver.settle();
    EXPECT_EQ(list->table->indexPathsForVisibleRows(), shown);
    EXPECT_EQ(list->table->cellForRowAtIndexPath({0, 1})->textLabel()->text(),
              QStringLiteral("第1"));
}

namespace {

// A table sized to all its rows (scrolling off) below a 200-point band in a page that scrolls,
// as a topic's replies stand under the topic.
class NestedListScreen : public ListScreen {
public:
    ScrollView* page = nullptr;

protected:
    void viewDidLoad() override {
        page = new ScrollView({0, 0, 320, 504});
        view()->addSubview(page);
        // The height stays 0 until sizeToRows. Scrolling is off, so only the page moves.
        table = new TableView({0, 200, 320, 0});
        table->setScrollEnabled(false);
        table->setDataSource(this);
        table->setDelegate(this);
        page->addSubview(table);
    }

public:
    // Reloads first so contentSize reflects the rows. The table frame is then made as tall as
    // that, and the page content is the 200-point band plus the table.
    void sizeToRows() {
        table->reloadData();
        table->setFrame({0, 200, 320, table->contentSize().height});
        page->setContentSize({320, 200 + table->contentSize().height});
    }
};

// The rows of `table` that the page shows (any part of them).
std::vector<IndexPath> rowsShownInPage(TableView* table, ScrollView* page) {
    std::vector<IndexPath> rows;
    // Converts the page's visible span into the table's coordinates. At offset 0, top is -200 and
    // bottom is 304, so rows 0 to 4 count, the last only in part.
    const double top = page->contentOffset().y - table->frame().y();
    const double bottom = top + page->frame().height();
    for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
        const Rect row = table->rectForRowAtIndexPath({0, r});
        // The comparisons are strict, so a row that only touches an edge is not counted.
        if (row.maxY() > top && row.minY() < bottom)
            rows.push_back({0, r});
    }
    return rows;
}

// True when every shown row has a cell. Extra held rows, such as margin rows, are allowed.
bool covers(const std::vector<IndexPath>& held, const std::vector<IndexPath>& shown) {
    return std::all_of(shown.begin(), shown.end(), [&](const IndexPath& p) {
        return std::find(held.begin(), held.end(), p) != held.end();
    });
}

} // namespace

TEST(TableView, InsideAScrollViewOnlyTheRowsThePageShowsHaveCells) {
    support::ScreenDriver driver;
    auto list = std::make_shared<NestedListScreen>();
    list->rows = numbered(1000);
    driver.show(list);
    list->sizeToRows();
    driver.settle();
    // There are 900 rows at 60 and 100 at 90, plus the header: 30 + 54000 + 9000 = 63030.
    ASSERT_GT(list->table->frame().height(), 60000);

    // At the top: the band takes 200 of the 504 points, so a handful of rows show.
    auto held = list->table->indexPathsForVisibleRows();
    EXPECT_TRUE(covers(held, rowsShownInPage(list->table, list->page)));
    EXPECT_LE(held.size(), 10u);
    EXPECT_TRUE(driver.hasText(QStringLiteral("第0")));

    // Scrolled far down, the cells follow the page and no more are made.
    const int made = list->cellsMade;
    // The last offset is the page's end, where row 999 shows and row 0 has long gone.
    for (double y : {5000.0, 30000.0, list->page->maximumContentOffset().y}) {
        list->page->setContentOffset({0, y});
        driver.settle();
        held = list->table->indexPathsForVisibleRows();
        const auto shown = rowsShownInPage(list->table, list->page);
        EXPECT_TRUE(covers(held, shown)) << y;
        // Up to four rows beyond the shown ones may keep cells as margin.
        EXPECT_LE(held.size(), shown.size() + 4) << y;
    }
    EXPECT_TRUE(driver.hasText(QStringLiteral("第999")));
    EXPECT_FALSE(driver.hasText(QStringLiteral("第0")));
    EXPECT_LE(list->cellsMade, made + 8); // a screenful and the margins, never a cell a row
    // Cells that left stay the table's, hidden, rather than being taken off it.
    for (View* v : list->table->subviews()) {
        if (auto* cell = qobject_cast<TableViewCell*>(v)) {
            EXPECT_EQ(cell->isHidden(), !list->table->indexPathForCell(cell).has_value());
        }
    }

    // A row asked for by the screen is brought into the page.
    list->table->scrollToRowAtIndexPath({0, 500}, TableViewScrollPosition::None, false);
    driver.settle();
    ASSERT_TRUE(list->table->cellForRowAtIndexPath({0, 500}));
    EXPECT_TRUE(driver.hasText(QStringLiteral("第500")));
    EXPECT_TRUE(driver.tapRow(list->table, {0, 501}));
    EXPECT_EQ(list->selected, std::vector<IndexPath>{IndexPath({0, 501})});
}

TEST(TableView, AReloadKeepsTheShownCellsAttachedAndConfiguresThemInPlace) {
    support::ScreenDriver driver;
    for (bool nested : {false, true}) {
        // Each pass runs the same checks on a plain table scrolled to 600 and on a nested one at
        // the page top.
        auto list = nested ? std::make_shared<NestedListScreen>() : std::make_shared<ListScreen>();
        list->rows = numbered(300);
        driver.show(list);
        if (nested)
            static_cast<NestedListScreen*>(list.get())->sizeToRows();
        list->table->setContentOffset({0, nested ? 0.0 : 600.0});
        driver.settle();
        std::map<IndexPath, QPointer<TableViewCell>> before;
        for (const IndexPath& p : list->table->indexPathsForVisibleRows())
            before[p] = list->table->cellForRowAtIndexPath(p);
        ASSERT_FALSE(before.empty());
        const int made = list->cellsMade;
        int parentChanges = 0;
        // Counts ParentChange events on the shown cells. It returns false, so every event still
        // reaches its cell.
        struct Watch : QObject {
            int* count;
            explicit Watch(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::ParentChange)
                    ++*count;
                return false;
            }
        } watch(&parentChanges);
        for (auto& [p, cell] : before)
            cell->installEventFilter(&watch);

        // The map is ordered by index path, so this changes the text of the first shown row.
        list->rows[int(before.begin()->first.row)] = QStringLiteral("改过的一行");
        list->table->reloadData();
        driver.settle();

        for (auto& [p, cell] : before) {
            EXPECT_EQ(list->table->cellForRowAtIndexPath(p), cell.data()) << nested;
            ASSERT_TRUE(cell);
            EXPECT_FALSE(cell->isHidden());
            cell->removeEventFilter(&watch);
        }
        // No cell was re-parented and none was made, so the reload configured the existing cells
        // in place.
        EXPECT_EQ(parentChanges, 0) << nested;
        EXPECT_EQ(list->cellsMade, made) << nested;
        EXPECT_EQ(before.begin()->second->textLabel()->text(), QStringLiteral("改过的一行"));
        EXPECT_TRUE(driver.hasText(QStringLiteral("改过的一行")));
    }
}

TEST(TableView, AFingerDragOnATableThatDoesNotScrollMovesThePageAroundIt) {
    support::ScreenDriver driver;
    auto list = std::make_shared<NestedListScreen>();
    list->rows = numbered(40);
    driver.show(list);
    list->sizeToRows();
    driver.settle();
    // The point (10, 100) in the table lies in row 1, which spans 90 to 150, and is converted to
    // window points for the drag.
    const Rect onRows = list->table->convertRectToView({10, 100, 10, 10}, nullptr);

    // Up by 300 points, starting on the rows: the page follows the finger, the table stays put.
    driver.drag(onRows.center(), {onRows.center().x, onRows.center().y - 300});
    EXPECT_NEAR(list->page->contentOffset().y, 300, 1);
    EXPECT_EQ(list->table->contentOffset().y, 0);
    EXPECT_TRUE(list->selected.empty());

    // Dragged far past the end, the page springs back to its last screenful.
    for (int i = 0; i < 12; ++i)
        driver.drag({160, 480}, {160, 40});
    EXPECT_EQ(list->page->contentOffset().y, list->page->maximumContentOffset().y);
    EXPECT_TRUE(driver.hasText(QStringLiteral("第39")));

    // A tap still selects the row under the finger.
    const IndexPath last{0, 39};
    const Rect row =
        list->table->convertRectToView(list->table->rectForRowAtIndexPath(last), nullptr);
    // A drag that starts and ends on the same point acts as a tap and selects the row.
    driver.drag(row.center(), row.center(), 1);
    EXPECT_EQ(list->selected, std::vector<IndexPath>{last});
}

// A value-style row: the title keeps its own width and the value takes the room the title
// leaves, up to the content's right margin (before the accessory when there is one).
TEST(TableViewCell, AValueTakesTheRoomItsTitleLeaves) {
    struct Case {
        const char* what;
        QString title;
        QString value;
        bool indicator;
        bool valueWhole; // the value fits beside its title
    };
    const Case cases[] = {
        {"an address beside a two-character title", QStringLiteral("邮箱"),
         QStringLiteral("bw.demo@example.com"), false, true},
        {"the same with a disclosure indicator", QStringLiteral("邮箱"),
         QStringLiteral("bw.demo@example.com"), true, true},
        {"a value longer than the row", QStringLiteral("地址"),
         QStringLiteral("上海市浦东新区世纪大道一千二百号演示大厦二十八层"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cell is built with no table and laid out by hand.
        TableViewCell cell(TableViewCellStyle::Value1, QStringLiteral("value"));
        cell.setFrame({0, 0, 320, 44});
        cell.textLabel()->setText(c.title);
        cell.detailTextLabel()->setText(c.value);
        if (c.indicator)
            cell.setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        cell.layoutIfNeeded();
        const Rect title = cell.textLabel()->frame();
        const Rect value = cell.detailTextLabel()->frame();
        // The content's right margin sits 15 points inside the content view.
        const double contentRight = cell.contentView()->frame().width() - 15;
        EXPECT_DOUBLE_EQ(title.width(), cell.textLabel()->sizeThatFits({0, 0}).width)
            << "the title whole, and no more";
        EXPECT_GE(value.minX(), title.maxX());
        EXPECT_DOUBLE_EQ(value.maxX(), contentRight);
        if (c.valueWhole)
            EXPECT_GE(value.width(), cell.detailTextLabel()->sizeThatFits({0, 0}).width);
        else
            EXPECT_NEAR(value.minX(), title.maxX() + 8, 1e-9) << "all the room left";
    }
}
