#pragma once

#include "platform/ui/CollectionView.h"

// The prize grid: groups of nine slots, 331.5 high each: a 15-high band across the width, then
// a featured tile two rows high on the left and seven small tiles in three columns, with
// 0.5-point gaps between tiles through which the grid's background shows as hair lines.
class CustomLayout : public ui::CollectionViewLayout {
public:
    static constexpr double GroupHeight = 331.5;

    // The frame of the item at `position` in a grid `width` wide.
    static ui::Rect frameForItem(int position, double width);
    // The bottom of the last of `count` items (0 without items).
    static double contentHeight(int count, double width);

    void prepareLayout() override;
    ui::CollectionViewLayoutAttributes
    layoutAttributesForItemAtIndexPath(const ui::IndexPath& path) const override;
    // Every item, whatever the rectangle (the grid is one section).
    std::vector<ui::CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const ui::Rect& rect) const override;
    ui::Size collectionViewContentSize() const override;

    long cellCount() const { return cellCount_; }
    long sectionCount() const { return sectionCount_; }

private:
    double width() const;

    long cellCount_ = 0;
    long sectionCount_ = 0;
};
