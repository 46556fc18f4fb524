/*
 * Tests CollectionView with a custom layout: cells exist only for visible items, scrolled-away
 * cells are reused, taps are hit-tested, reloads keep cells, and an externally deleted cell is
 * rebuilt. TwoColumns puts item i in column i % 2 and row i / 2 on a 104-point stride. It returns
 * every item for any rect, leaving the view to cull what is off screen. Tile counts its
 * constructions in a static so tests can measure reuse. Grid is a screen that builds a 208 × 300
 * grid in viewDidLoad, registers Tile under "tile", serves `count` items and records taps.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "support/ScreenDriver.h"

#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace ui;

namespace {

// Two columns of 100 x 100 items, 4 points apart.
class TwoColumns : public CollectionViewLayout {
public:
    CollectionViewLayoutAttributes
    layoutAttributesForItemAtIndexPath(const IndexPath& p) const override {
        // Item 5 lands in column 1, row 2: (104, 208). Items 0 and 1 share row 0.
        return {p, {(p.row % 2) * 104.0, (p.row / 2) * 104.0, 100, 100}};
    }
    std::vector<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const Rect&) const override {
        std::vector<CollectionViewLayoutAttributes> all;
        for (int i = 0; i < collectionView()->numberOfItemsInSection(0); ++i)
            all.push_back(layoutAttributesForItemAtIndexPath({0, i}));
        return all;
    }
    Size collectionViewContentSize() const override {
        const int n = collectionView()->numberOfItemsInSection(0);
        // (n + 1) / 2 rounds the number of rows up: 40 items give 20 rows, 2080 points tall. 208
        // is two 100-point items plus two 4-point gaps.
        return {208, ((n + 1) / 2) * 104.0};
    }
};

class Tile : public CollectionViewCell {
public:
    explicit Tile(const Rect& frame) : CollectionViewCell(frame) {
        label = new Label({0, 0, frame.width(), 20});
        addSubview(label);
        ++made;
    }
    Label* label;
    // Shared by every test in the binary, so tests compare against a snapshot or reset it first.
    static inline int made = 0;
};

class Grid : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int count = 40;
    std::vector<IndexPath> tapped;
    CollectionView* grid = nullptr;

    int collectionViewNumberOfItemsInSection(CollectionView*, int) override { return count; }
    CollectionViewCell* collectionViewCellForItemAtIndexPath(CollectionView* v,
                                                             const IndexPath& p) override {
        // The cast holds because viewDidLoad registers Tile under "tile".
        auto* tile = static_cast<Tile*>(v->dequeueReusableCellWithReuseIdentifier("tile", p));
        tile->label->setText(QString::number(p.row));
        return tile;
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView*, const IndexPath& p) override {
        tapped.push_back(p);
    }

protected:
    void viewDidLoad() override {
        // The 208-point width equals the layout's content width, so only vertical scrolling
        // happens.
        grid = new CollectionView({0, 0, 208, 300}, std::make_unique<TwoColumns>());
        grid->registerClass<Tile>("tile");
        grid->setDataSource(this);
        grid->setDelegate(this);
        view()->addSubview(grid);
    }
};

} // namespace

TEST(CollectionView, OnlyItemsInViewAreCellsAndScrolledAwayCellsAreReused) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<Grid>());
    driver.settle();
    // Reset after the first layout, so the count covers only what reloadData and later scrolling
    // make.
    Tile::made = 0;
    screen->grid->reloadData();
    EXPECT_EQ(screen->grid->contentSize().height, 20 * 104.0);
    // Rows start at y 0, 104 and 208 within the 300-point height; the next starts at 312. That
    // gives 3 rows × 2 = 6 cells.
    EXPECT_EQ(screen->grid->visibleCells().size(), 6u); // three rows of two in 300 points
    EXPECT_EQ(screen->grid->cellForItemAtIndexPath({0, 5})->frame(), Rect(104, 208, 100, 100));
    const int made = Tile::made;

    // Offset 1040 is row 10, so item 0 is gone and item 21 (row 10, column 1) is in view.
    screen->grid->setContentOffset({0, 1040});
    driver.settle();
    EXPECT_FALSE(screen->grid->cellForItemAtIndexPath({0, 0}));
    auto* far = static_cast<Tile*>(screen->grid->cellForItemAtIndexPath({0, 21}));
    ASSERT_TRUE(far);
    EXPECT_EQ(far->label->text(), QStringLiteral("21"));
    // At most two new tiles may be made; the rest of the newly shown items must reuse the cells
    // that left the screen.
    EXPECT_LE(Tile::made, made + 2); // the cells that scrolled away came back
}

TEST(CollectionView, ATapReachesTheDelegateWithTheItemUnderTheFinger) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<Grid>());
    driver.settle();
    // (150, 120) lies in column 1 (x 104–204) and row 1 (y 104–204), giving item 3. x 102 falls
    // between columns 0 and 1.
    EXPECT_EQ(screen->grid->indexPathForItemAtPoint({150, 120}), IndexPath({0, 3}));
    EXPECT_FALSE(screen->grid->indexPathForItemAtPoint({102, 50})); // the gap
    ASSERT_TRUE(driver.tap(screen->grid->cellForItemAtIndexPath({0, 3})));
    EXPECT_EQ(screen->tapped, std::vector<IndexPath>{IndexPath({0, 3})});

    screen->count = 0;
    screen->grid->reloadData();
    EXPECT_TRUE(screen->grid->visibleCells().empty());
    // With no items after the reload, a tap on a former index path is refused.
    EXPECT_FALSE(screen->grid->performTapOnItem({0, 3}));
}

TEST(CollectionView, ACellTheScreenDeletedIsAskedForAgain) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<Grid>());
    driver.settle();
    const auto shown = screen->grid->indexPathsForVisibleItems();

    // The cell is deleted from outside the collection view, which drops it at once, as the next
    // two checks require.
    delete screen->grid->cellForItemAtIndexPath({0, 2});

    EXPECT_FALSE(screen->grid->cellForItemAtIndexPath({0, 2}));
    EXPECT_EQ(screen->grid->visibleCells().size(), shown.size() - 1);
    // The next layout asks the data source for the missing item again, restoring the same visible
    // set.
    screen->grid->setNeedsLayout();
    driver.settle();
    EXPECT_EQ(screen->grid->indexPathsForVisibleItems(), shown);
    auto* again = static_cast<Tile*>(screen->grid->cellForItemAtIndexPath({0, 2}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->label->text(), QStringLiteral("2"));
}

TEST(CollectionView, AReloadKeepsTheShownCellsAttached) {
    support::ScreenDriver driver;
    auto screen = driver.show(std::make_shared<Grid>());
    driver.settle();
    // QPointer, so a cell destroyed later shows up as null in the checks rather than as a dangling
    // pointer.
    std::map<IndexPath, QPointer<CollectionViewCell>> before;
    for (const IndexPath& p : screen->grid->indexPathsForVisibleItems())
        before[p] = screen->grid->cellForItemAtIndexPath(p);
    const int made = Tile::made;

    screen->grid->reloadData();
    driver.settle();
    for (auto& [p, cell] : before)
        EXPECT_EQ(screen->grid->cellForItemAtIndexPath(p), cell.data());
    // A reload that keeps the same items makes no new tiles.
    EXPECT_EQ(Tile::made, made);

    // Scrolled away, the cells stay the grid's: shown again for other items or hidden.
    screen->grid->setContentOffset({0, 1040});
    driver.settle();
    const auto shown = screen->grid->visibleCells();
    for (auto& [p, cell] : before) {
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->superview(), screen->grid);
        // A cell the scroll left behind must be hidden unless it was reused for one of the items
        // now shown.
        const bool reused = std::find(shown.begin(), shown.end(), cell.data()) != shown.end();
        EXPECT_EQ(cell->isHidden(), !reused);
    }
}
