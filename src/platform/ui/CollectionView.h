#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WeakDelegate.h"

#include <vector>

namespace ui {

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int collectionViewNumberOfItemsInSection(CollectionView*, int section) = 0;
    // A new cell for the item; the collection view owns it from then on.
    virtual View* collectionViewCellForItemAtIndexPath(CollectionView*, const IndexPath&) = 0;
};

// A vertical flow layout: items of one size placed left to right in lines, the free width of a
// line shared out between its items (at least `minimumInteritemSpacing` apart), lines
// `minimumLineSpacing` apart, inside the section inset.
struct CollectionViewFlowLayout {
    Size itemSize{50, 50};
    EdgeInsets sectionInset;
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;
};

// One section of items in a scroll area under a flow layout. Every item's cell is made at each
// reload (the grids here are short), and the content size follows the last line.
class CollectionView : public ScrollView {
    Q_OBJECT

public:
    CollectionView(const Rect& frame, const CollectionViewFlowLayout& layout);

    CollectionViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(CollectionViewDataSource* dataSource) { dataSource_ = dataSource; }
    const CollectionViewFlowLayout& layout() const { return layout_; }

    void reloadData();
    int numberOfItemsInSection(int section) const;
    View* cellForItemAtIndexPath(const IndexPath& path) const;
    // Where the layout puts the item, in content coordinates.
    Rect frameForItem(int item) const;

private:
    int itemsPerLine() const;

    WeakDelegate<CollectionViewDataSource> dataSource_;
    CollectionViewFlowLayout layout_;
    std::vector<View*> cells_;
};

} // namespace ui
