#include "platform/ui/TableView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ui;

namespace {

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
    QString identifier = QStringLiteral("row");
    std::vector<IndexPath> selected;
    int cellsMade = 0;
    TableView* table = nullptr;

    int tableViewNumberOfRowsInSection(TableView*, int) override { return int(rows.size()); }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView* t, const IndexPath& p) override {
        auto* cell = t->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new Row(TableViewCellStyle::Default, identifier);
            ++cellsMade;
        }
        cell->textLabel()->setText(rows.at(p.row));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView*, const IndexPath& p) override {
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
        t->deselectRowAtIndexPath(p, true);
    }

protected:
    void viewDidLoad() override {
        table = new TableView({0, 0, 320, 504});
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }
};

QStringList numbered(int count, const QString& prefix = QStringLiteral("第")) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(prefix + QString::number(i));
    return list;
}

} // namespace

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

    list->rows = numbered(2, QStringLiteral("新")) + list->rows;
    list->table->insertRowsAtIndexPaths({{0, 0}, {0, 1}}, TableViewRowAnimation::Top);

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
    list->table->setTableHeaderView(new View({0, 0, 100, 120}));
    list->table->setTableFooterView(new View({0, 0, 100, 40}));

    EXPECT_EQ(list->table->tableHeaderView()->frame(), Rect(0, 0, 320, 120));
    EXPECT_EQ(list->table->rectForRowAtIndexPath({0, 0}).y(), 150);
    EXPECT_EQ(list->table->tableFooterView()->frame(), Rect(0, 270, 320, 40));
    EXPECT_EQ(list->table->contentSize().height, 310);
}

TEST(TableView, ReusedCellsComeBackUnhighlightedAndPrepared) {
    support::ScreenDriver driver;
    auto list = std::make_shared<ListScreen>();
    list->rows = numbered(300);
    driver.show(list);
    std::vector<QPointer<TableViewCell>> first;
    for (TableViewCell* cell : list->table->visibleCells()) {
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
    list->identifier.clear();
    list->rows = numbered(300);
    driver.show(list);
    std::vector<QPointer<TableViewCell>> first;
    for (TableViewCell* cell : list->table->visibleCells())
        first.emplace_back(cell);
    const int made = list->cellsMade;

    list->table->scrollToRowAtIndexPath({0, 299}, TableViewScrollPosition::Bottom, false);

    EXPECT_EQ(list->cellsMade, made + int(list->table->visibleCells().size()));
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

    delete list->table->cellForRowAtIndexPath({0, 1});

    EXPECT_FALSE(list->table->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(list->table->visibleCells().size(), shown.size() - 1);
    list->table->setNeedsLayout();
    driver.settle();
    EXPECT_EQ(list->table->indexPathsForVisibleRows(), shown);
    EXPECT_EQ(list->table->cellForRowAtIndexPath({0, 1})->textLabel()->text(),
              QStringLiteral("第1"));
}
