/*
 * Places prize items in repeating groups of nine by position alone. Each group starts GroupHeight
 * further down, and the position within the group picks a fixed slot. prepareLayout reads the item
 * count of section 0 and the section count from the collection view. The other methods build
 * frames and the content size from those counts and the current width.
 */
#include "rewards/CustomLayout.h"

#include "platform/ui/Screen.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPrizeGrid, "pollmint.rewards.grid", QtInfoMsg)

constexpr int kGroupSize = 9;
constexpr double kBandHeight = 15;
constexpr double kGap = 0.5;
constexpr double kRowHeight = 105;
// Two rows plus the gap between them: 2 × 105 + 0.5 = 210.5.
constexpr double kFeaturedHeight = 2 * kRowHeight + kGap;

} // namespace

ui::Rect CustomLayout::frameForItem(int position, double width) {
    // Three columns and two 0.5-point gaps: for width 376, each column is (376 - 1) / 3 = 125.
    const double w = (width - 1) / 3;
    // Integer division gives the group. Position 10 is in group 1, so y0 is 331.5, and 10 % 9 = 1
    // makes it that group's featured tile.
    const double y0 = (position / kGroupSize) * GroupHeight;
    const double row1 = y0 + kBandHeight + kGap;
    const double row2 = row1 + kRowHeight + kGap;
    const double row3 = row2 + kRowHeight + kGap;
    const double col2 = w + kGap;
    const double col3 = 2 * w + 2 * kGap;
    switch (position % kGroupSize) {
    case 0:
        return {0, y0, width, kBandHeight};
    case 1:
        return {0, row1, w, kFeaturedHeight};
    case 2:
        return {col2, row1, w, kRowHeight};
    case 3:
        return {col3, row1, w, kRowHeight};
    case 4:
        return {col2, row2, w, kRowHeight};
    case 5:
        return {col3, row2, w, kRowHeight};
    case 6:
        return {0, row3, w, kRowHeight};
    case 7:
        return {col2, row3, w, kRowHeight};
    default:
        return {col3, row3, w, kRowHeight};
    }
}

double CustomLayout::contentHeight(int count, double width) {
    // Nine items end at the bottom of slot 8: 15.5 + 105.5 + 105.5 + 105 = 331.5, one full group.
    return count <= 0 ? 0 : frameForItem(count - 1, width).maxY();
}

double CustomLayout::width() const {
    // Falls back to the screen width until the layout has a collection view.
    return collectionView() ? collectionView()->bounds().width()
                            : ui::Screen::mainScreen().bounds().width();
}

void CustomLayout::prepareLayout() {
    ui::CollectionView* view = collectionView();
    cellCount_ = view ? view->numberOfItemsInSection(0) : 0;
    sectionCount_ = view ? view->numberOfSections() : 0;
}

ui::CollectionViewLayoutAttributes
CustomLayout::layoutAttributesForItemAtIndexPath(const ui::IndexPath& path) const {
    qCDebug(lcPrizeGrid, "path.section =%d,path.row =%d", path.section, path.row);
    return {path, frameForItem(path.row, width())};
}

std::vector<ui::CollectionViewLayoutAttributes>
CustomLayout::layoutAttributesForElementsInRect(const ui::Rect&) const {
    std::vector<ui::CollectionViewLayoutAttributes> all;
    for (long s = 0; s < sectionCount_; ++s)
        for (long i = 0; i < cellCount_; ++i)
            all.push_back(layoutAttributesForItemAtIndexPath({int(s), int(i)}));
    return all;
}

ui::Size CustomLayout::collectionViewContentSize() const {
    return {width(), contentHeight(int(cellCount_), width())};
}
