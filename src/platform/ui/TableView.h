#pragma once

#include "platform/ui/CellReuse.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <map>
#include <memory>
#include <vector>

namespace ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView*) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView*, int section) = 0;
    // A new cell or one from dequeueReusableCellWithIdentifier; the table owns it from then on.
    virtual TableViewCell* tableViewCellForRowAtIndexPath(TableView*, const IndexPath&) = 0;
    virtual QString tableViewTitleForHeaderInSection(TableView*, int) { return {}; }
    virtual QString tableViewTitleForFooterInSection(TableView*, int) { return {}; }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double tableViewHeightForRowAtIndexPath(TableView* tableView, const IndexPath&);
    virtual double tableViewHeightForHeaderInSection(TableView* tableView, int section);
    virtual double tableViewHeightForFooterInSection(TableView* tableView, int section);
    // The table owns a returned view; it asks again after every reload.
    virtual View* tableViewViewForHeaderInSection(TableView*, int) { return nullptr; }
    virtual View* tableViewViewForFooterInSection(TableView*, int) { return nullptr; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView*, TableViewCell*,
                                                           const IndexPath&) {}
    virtual void tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath&) {}
    virtual void tableViewDidDeselectRowAtIndexPath(TableView*, const IndexPath&) {}
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

// Sections of rows in a scroll area: the table header view, then per section a header, its rows
// and a footer, then the table footer view. Heights come from the delegate for every row at each
// reload; cells are asked for only while their rows are visible (through the table and every
// scroll view around it, so a table sized to all its rows inside a scroll view builds only what
// that scroll view shows), and cells with a reuse identifier are recycled, so long lists stay
// cheap. A reload reconfigures the cells of rows that stay in view in place. Plain tables keep a
// section's header at the top while its rows scroll under it.
class TableView : public ScrollView {
    Q_OBJECT

public:
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // Owned by the table; their heights are their frames' heights.
    View* tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(View* view);
    View* tableFooterView() const { return tableFooter_; }
    void setTableFooterView(View* view);

    // Asks the data source and the delegate again; keeps the scroll position where it can.
    void reloadData();
    // The data source has changed already; these reload and keep the offset, so rows inserted
    // at the top push the shown rows down.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                TableViewRowAnimation animation);
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void beginUpdates() {}
    void endUpdates() { reloadData(); }

    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    Rect rectForRowAtIndexPath(const IndexPath& path) const;
    Rect rectForHeaderInSection(int section) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The cell of a visible row, or nullptr.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& path) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    View* headerViewForSection(int section) const;

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath& path, bool animated,
                              TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& path, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position,
                                bool animated);
    // A member's tap on a row: scrolls it into view, selects it and tells the delegate.
    bool performTapOnRow(const IndexPath& path);

    void layoutSubviews() override;

protected:
    bool didTapContent(Point point) override;
    void contentOffsetDidChange() override;
    void enclosingAreaDidChange() override;

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops; // relative to the end of the header
        std::vector<double> rowHeights;
        double rowsHeight = 0;
        double bottom() const { return top + headerHeight + rowsHeight + footerHeight; }
    };

    void rebuildModel();
    void tile();
    void revealInEnclosingScroller(const Rect& row, bool animated);
    void clearSectionViews();
    void placeSectionView(std::map<int, QPointer<View>>& views, int section, bool header,
                          double visibleTop, double visibleBottom);
    bool isValid(const IndexPath& path) const;
    double defaultHeaderHeight(int section) const;
    double defaultFooterHeight(int section) const;

    friend class TableViewDelegate;

    WeakDelegate<TableViewDataSource> dataSource_;
    WeakDelegate<TableViewDelegate> delegate_;
    TableViewStyle style_;
    std::vector<Section> sections_;
    CellReuse<TableViewCell> cells_{this};
    std::map<int, QPointer<View>> headers_;
    std::map<int, QPointer<View>> footers_;
    QPointer<View> tableHeader_;
    QPointer<View> tableFooter_;
    std::optional<IndexPath> selected_;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    double rowHeight_ = 44;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    double tableHeaderHeight_ = 0;
    bool needsReload_ = true;
    bool tiling_ = false;
    bool allowsSelection_ = true;
};

} // namespace ui
