#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace ui {

CollectionView::CollectionView(const Rect& frame, const CollectionViewFlowLayout& layout)
    : ScrollView(frame), layout_(layout) {
    setAlwaysBounceVertical(true);
}

int CollectionView::itemsPerLine() const {
    const double usable = frame().width() - layout_.sectionInset.left - layout_.sectionInset.right;
    const double step = layout_.itemSize.width + layout_.minimumInteritemSpacing;
    return std::max(1, int(std::floor((usable + layout_.minimumInteritemSpacing) / step)));
}

Rect CollectionView::frameForItem(int item) const {
    const int perLine = itemsPerLine();
    const double usable = frame().width() - layout_.sectionInset.left - layout_.sectionInset.right;
    const double spacing =
        perLine > 1 ? (usable - perLine * layout_.itemSize.width) / (perLine - 1) : 0;
    const int line = item / perLine;
    const int column = item % perLine;
    return {layout_.sectionInset.left + column * (layout_.itemSize.width + spacing),
            layout_.sectionInset.top +
                line * (layout_.itemSize.height + layout_.minimumLineSpacing),
            layout_.itemSize.width, layout_.itemSize.height};
}

void CollectionView::reloadData() {
    for (View* cell : cells_)
        delete cell;
    cells_.clear();
    const int count = numberOfItemsInSection(0);
    for (int item = 0; item < count; ++item) {
        View* cell = dataSource_->collectionViewCellForItemAtIndexPath(this, {0, item});
        cells_.push_back(cell);
        if (!cell)
            continue;
        cell->setFrame(frameForItem(item));
        addSubview(cell);
    }
    double height = layout_.sectionInset.top + layout_.sectionInset.bottom;
    if (count > 0)
        height = frameForItem(count - 1).maxY() + layout_.sectionInset.bottom;
    setContentSize({frame().width(), height});
}

int CollectionView::numberOfItemsInSection(int section) const {
    if (section != 0 || !dataSource_)
        return 0;
    return dataSource_->collectionViewNumberOfItemsInSection(const_cast<CollectionView*>(this), 0);
}

View* CollectionView::cellForItemAtIndexPath(const IndexPath& path) const {
    if (path.section != 0 || path.row < 0 || path.row >= int(cells_.size()))
        return nullptr;
    return cells_[path.row];
}

} // namespace ui
