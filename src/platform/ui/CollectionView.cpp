/*
 * Builds a collection's cells only for the items in view. reloadData asks the data source for
 * section and item counts, lets the layout prepare and size the content, and then tiles. tile()
 * asks the layout which items meet the shown band plus a margin, keeps the cells already shown at
 * those paths, asks the data source for the rest and hands pooling to the CellReuse member. Layout
 * passes, scrolls and enclosing-area changes each re-tile, but a pending reload (set at
 * construction and by setDataSource) runs first.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

#include <set>

namespace ui {

namespace {
// Items this far outside the part that shows are built ahead of a scroll.
constexpr double kTileMargin = 100;
} // namespace

CollectionViewCell::CollectionViewCell(const Rect& frame) : View(frame) {
    contentView_ = new View({0, 0, frame.width(), frame.height()});
    addSubview(contentView_);
}

void CollectionViewCell::layoutSubviews() {
    contentView_->setFrame({0, 0, bounds().width(), bounds().height()});
}

CollectionView::CollectionView(const Rect& frame, std::unique_ptr<CollectionViewLayout> layout)
    : ScrollView(frame), layout_(std::move(layout)) {
    if (layout_)
        layout_->collectionView_ = this;
    setBackgroundColor(Color::blackColor());
    setAlwaysBounceVertical(true);
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    dataSource_ = dataSource;
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

CollectionViewCell*
CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                       const IndexPath& path) {
    // The frame is taken before dequeuing so that a newly made cell starts at its item's frame; a
    // pooled cell keeps its old frame until tile() sets it.
    const Rect frame = layout_ ? layout_->layoutAttributesForItemAtIndexPath(path).frame : Rect();
    if (CollectionViewCell* cell = cells_.dequeue(identifier))
        return cell;
    const auto factory = factories_.find(identifier);
    if (factory == factories_.end())
        return nullptr;
    CollectionViewCell* cell = factory->second(frame);
    // CellReuse pools only cells with a non-empty identifier; a cell without one is removed from
    // the collection when it leaves view.
    cell->reuseIdentifier_ = identifier;
    return cell;
}

void CollectionView::reloadData() {
    needsReload_ = false;
    // Recycling before the counts change keeps the shown cells on screen, and lets a row that is
    // still in view get its own cell back from dequeue.
    cells_.recycleAll();
    counts_.clear();
    if (auto* ds = dataSource_.get()) {
        // Negative counts from the data source are clamped to zero.
        const int sections = std::max(0, ds->numberOfSectionsInCollectionView(this));
        for (int s = 0; s < sections; ++s)
            counts_.push_back(std::max(0, ds->collectionViewNumberOfItemsInSection(this, s)));
    }
    if (layout_) {
        layout_->prepareLayout();
        setContentSize(layout_->collectionViewContentSize());
    }
    const Point max = maximumContentOffset();
    // If the content has shrunk, an offset past the new bottom is pulled back, but not above the
    // minimum; for content shorter than the view, max.y falls below min.y and the offset goes to
    // min.y.
    if (contentOffset().y > max.y)
        setContentOffset({contentOffset().x, std::max(minimumContentOffset().y, max.y)});
    tile();
}

int CollectionView::numberOfItemsInSection(int section) const {
    // An out-of-range section answers 0, so isValid rejects paths in sections the data source
    // never reported.
    return section >= 0 && section < int(counts_.size()) ? counts_[std::size_t(section)] : 0;
}

bool CollectionView::isValid(const IndexPath& p) const {
    return p.row >= 0 && p.row < numberOfItemsInSection(p.section);
}

void CollectionView::layoutSubviews() {
    if (needsReload_)
        reloadData();
    else
        tile();
}

void CollectionView::contentOffsetDidChange() {
    if (!needsReload_)
        tile();
}

void CollectionView::enclosingAreaDidChange() {
    if (!needsReload_)
        tile();
}

void CollectionView::tile() {
    // The flag blocks a nested pass, for example from a data source call or a setFrame that
    // scrolls or lays out, which would change the shared CellReuse state in the middle of this
    // pass.
    if (tiling_ || !layout_)
        return;
    tiling_ = true;
    // If the data source call deletes the collection, the pass returns at once without touching
    // any member.
    QPointer<CollectionView> self(this);
    // The part that shows through this view and the scroll views around it.
    const auto [top, bottom] = shownContentRows(kTileMargin);
    const Rect shown{bounds().x(), top, bounds().width(), bottom - top};
    std::map<IndexPath, Rect> wanted;
    // An empty or inverted band wants no items, so keepOnly sends every shown cell to the pool.
    if (bottom > top)
        for (const auto& attributes : layout_->layoutAttributesForElementsInRect(shown))
            if (isValid(attributes.indexPath) && attributes.frame.intersects(shown))
                wanted[attributes.indexPath] = attributes.frame;
    // Cells of paths leaving view reach the pool before any ask, so the data source can dequeue
    // them.
    cells_.keepOnly(wanted);
    for (const auto& [path, frame] : wanted) {
        QPointer<CollectionViewCell> cell = cells_.cellAt(path);
        if (!cell) {
            if (!dataSource_)
                break;
            // Recording the path lets dequeue prefer the pooled cell that last showed this item.
            cells_.ask(path);
            cell = dataSource_->collectionViewCellForItemAtIndexPath(this, path);
            if (!self)
                return;
            // A nullptr from the data source leaves the item empty; settle() puts back any cell it
            // dequeued but did not return.
            if (!cell)
                continue;
            cells_.show(path, cell);
        }
        // Every wanted cell, whether kept or new, gets the layout's current frame.
        cell->setFrame(frame);
    }
    cells_.settle();
    tiling_ = false;
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& path) const {
    return cells_.cellAt(path);
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const {
    return cells_.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    return cells_.paths();
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const {
    if (!layout_)
        return std::nullopt;
    // A 1x1 rectangle at the point is queried; when items overlap, the first valid one in layout
    // order wins.
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect({point, {1, 1}}))
        if (isValid(attributes.indexPath) && attributes.frame.contains(point))
            return attributes.indexPath;
    return std::nullopt;
}

bool CollectionView::performTapOnItem(const IndexPath& path) {
    // A tap before the first layout reloads first, so that the counts are known.
    if (needsReload_)
        reloadData();
    if (!isValid(path) || !layout_)
        return false;
    scrollRectToVisible(layout_->layoutAttributesForItemAtIndexPath(path).frame, false);
    // Tiling right after the unanimated scroll means the item's cell exists by the time the
    // delegate hears of the selection.
    tile();
    if (delegate_)
        delegate_->collectionViewDidSelectItemAtIndexPath(this, path);
    return true;
}

bool CollectionView::didTapContent(Point point) {
    const auto path = indexPathForItemAtPoint(point);
    return path && performTapOnItem(*path);
}

double CollectionViewFlowLayout::width() const {
    return collectionView() ? collectionView()->frame().width() : 0;
}

int CollectionViewFlowLayout::count() const {
    return collectionView() ? collectionView()->numberOfItemsInSection(0) : 0;
}

int CollectionViewFlowLayout::itemsPerLine() const {
    const double usable = width() - sectionInset.left - sectionInset.right;
    const double step = itemSize.width + minimumInteritemSpacing;
    // Adding one spacing accounts for the last item having no gap after it. With width 320, no
    // insets, item 50 and spacing 10: floor(330 / 60) = 5. The result is at least 1, even when a
    // single item does not fit.
    return std::max(1, int(std::floor((usable + minimumInteritemSpacing) / step)));
}

CollectionViewLayoutAttributes
CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& path) const {
    const int perLine = itemsPerLine();
    const double usable = width() - sectionInset.left - sectionInset.right;
    // The spare width is shared out between the items: (320 - 5 * 50) / 4 = 17.5. With one item
    // per line, it sits at the left inset.
    const double spacing = perLine > 1 ? (usable - perLine * itemSize.width) / (perLine - 1) : 0;
    const int line = path.row / perLine;
    const int column = path.row % perLine;
    return {path,
            {sectionInset.left + column * (itemSize.width + spacing),
             sectionInset.top + line * (itemSize.height + minimumLineSpacing), itemSize.width,
             itemSize.height}};
}

std::vector<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) const {
    std::vector<CollectionViewLayoutAttributes> out;
    const int items = count();
    // Every item of section 0 is checked, and the edges count as inclusive, so an item that only
    // touches the rectangle is included.
    for (int item = 0; item < items; ++item) {
        auto attributes = layoutAttributesForItemAtIndexPath({0, item});
        if (attributes.frame.maxY() >= rect.minY() && attributes.frame.minY() <= rect.maxY())
            out.push_back(attributes);
    }
    return out;
}

Size CollectionViewFlowLayout::collectionViewContentSize() const {
    const int items = count();
    double height = sectionInset.top + sectionInset.bottom;
    if (items > 0)
        height =
            layoutAttributesForItemAtIndexPath({0, items - 1}).frame.maxY() + sectionInset.bottom;
    return {width(), height};
}

} // namespace ui
