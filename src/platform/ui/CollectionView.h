#pragma once

#include "platform/ui/CellReuse.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ui {

class CollectionView;

// An item of a collection. Put custom content in contentView() (or in the cell itself). A cell
// goes back to its collection's pool when it scrolls away and comes back from
// dequeueReusableCellWithReuseIdentifier after prepareForReuse().
class CollectionViewCell : public View {
    Q_OBJECT

public:
    explicit CollectionViewCell(const Rect& frame = {});

    QString reuseIdentifier() const { return reuseIdentifier_; }
    View* contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }

    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    friend class CollectionView;
    QString reuseIdentifier_;
    View* contentView_ = nullptr;
    bool selected_ = false;
};

struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;
};

// Places the items of a collection: the collection asks it once per reload (prepareLayout),
// then for the attributes of what is in view and for the size of its content.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;

    CollectionView* collectionView() const { return collectionView_; }

    virtual void prepareLayout() {}
    virtual CollectionViewLayoutAttributes
    layoutAttributesForItemAtIndexPath(const IndexPath& path) const = 0;
    // Every item whose frame may meet `rect`; the collection keeps those that do.
    virtual std::vector<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const Rect& rect) const = 0;
    virtual Size collectionViewContentSize() const = 0;

private:
    friend class CollectionView;
    CollectionView* collectionView_ = nullptr;
};

// A vertical flow layout of one section: items of one size placed left to right in lines, the
// free width of a line shared out between its items (at least `minimumInteritemSpacing` apart),
// lines `minimumLineSpacing` apart, inside the section inset.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    Size itemSize{50, 50};
    EdgeInsets sectionInset;
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;

    CollectionViewLayoutAttributes
    layoutAttributesForItemAtIndexPath(const IndexPath& path) const override;
    std::vector<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const Rect& rect) const override;
    Size collectionViewContentSize() const override;

private:
    int itemsPerLine() const;
    double width() const;
    int count() const;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView*) { return 1; }
    virtual int collectionViewNumberOfItemsInSection(CollectionView*, int section) = 0;
    // A cell from dequeueReusableCellWithReuseIdentifier; the collection owns it.
    virtual CollectionViewCell* collectionViewCellForItemAtIndexPath(CollectionView*,
                                                                     const IndexPath& path) = 0;
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView*, const IndexPath&) {}
};

// Items placed by a layout in a scroll area. Cells are asked for only while their items are in
// view and are recycled by reuse identifier, as the table view does.
class CollectionView : public ScrollView {
    Q_OBJECT

public:
    // Takes the layout.
    CollectionView(const Rect& frame, std::unique_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    CollectionViewLayout* collectionViewLayout() const { return layout_.get(); }
    CollectionViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(CollectionViewDelegate* delegate);

    // Cells of the class are made for the identifier when the pool has none, with the frame
    // the layout gives the item they are first made for.
    template <typename Cell> void registerClass(const QString& identifier) {
        factories_[identifier] = [](const Rect& frame) { return new Cell(frame); };
    }
    // A pooled or new cell of the identifier's class; nullptr for an unregistered identifier.
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                               const IndexPath& path);

    void reloadData();
    int numberOfSections() const { return int(counts_.size()); }
    int numberOfItemsInSection(int section) const;
    // The cell of an item in view, or nullptr.
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& path) const;
    std::vector<CollectionViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    // A member's tap on an item: scrolls it into view and tells the delegate.
    bool performTapOnItem(const IndexPath& path);

    void layoutSubviews() override;

protected:
    bool didTapContent(Point point) override;
    void contentOffsetDidChange() override;
    void enclosingAreaDidChange() override;

private:
    bool isValid(const IndexPath& path) const;
    void tile();

    std::unique_ptr<CollectionViewLayout> layout_;
    WeakDelegate<CollectionViewDataSource> dataSource_;
    WeakDelegate<CollectionViewDelegate> delegate_;
    std::map<QString, std::function<CollectionViewCell*(const Rect&)>> factories_;
    CellReuse<CollectionViewCell> cells_{this};
    std::vector<int> counts_;
    bool needsReload_ = true;
    bool tiling_ = false;
};

} // namespace ui
