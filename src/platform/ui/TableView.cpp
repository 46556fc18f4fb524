/*
 * Shows rows grouped in sections as a vertically scrolling list and builds cells only for rows
 * near the part that shows. rebuildModel asks the data source and delegate for section counts, row
 * counts and heights, stores each section's top, header, row offsets and footer, and sets the
 * content size. tile walks that model to choose the wanted rows, keeps or asks for cells through
 * cells_, and places header and footer views. Setters that change the model only mark needsReload_
 * and wait for layout, so several changes cause one reload. Selection is a single index path
 * cleared on every reload, and the insert, delete and reload calls all reload the whole table.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Label.h"

#include <QPointer>
#include <algorithm>
#include <set>

namespace ui {

namespace {

const Color kGroupedBackground = Color::rgb(239, 239, 244);
const Color kPlainHeaderBackground = Color::rgb(247, 247, 247);
const Color kGroupedTitle = Color::rgb(109, 109, 114);
// Rows this far outside the part that shows are built ahead of a scroll.
constexpr double kTileMargin = 100;

// Builds the band for a titled header or footer. A plain table gets a filled band with bold black
// text; a grouped one gets no fill and regular grey text, inset 15 points on each side.
View* titleView(const QString& title, TableViewStyle style, double width, double height) {
    auto* band = new View({0, 0, width, height});
    if (style == TableViewStyle::Plain)
        band->setBackgroundColor(kPlainHeaderBackground);
    auto* label = new Label({15, 0, width - 30, height});
    label->setText(title);
    label->setFont(style == TableViewStyle::Plain ? Font::boldSystemFontOfSize(14)
                                                  : Font::systemFontOfSize(14));
    label->setTextColor(style == TableViewStyle::Plain ? Color::blackColor() : kGroupedTitle);
    band->addSubview(label);
    return band;
}

} // namespace

// These defaults give rows the table's rowHeight and headers and footers the table's style rules,
// so a delegate that overrides none of them keeps the table's own sizes.
double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView* t, const IndexPath&) {
    return t->rowHeight();
}

double TableViewDelegate::tableViewHeightForHeaderInSection(TableView* t, int section) {
    return t->defaultHeaderHeight(section);
}

double TableViewDelegate::tableViewHeightForFooterInSection(TableView* t, int section) {
    return t->defaultFooterHeight(section);
}

// Plain tables start with 22-point section bands and grouped ones with 17.5; defaultHeaderHeight
// and defaultFooterHeight build on these.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame), style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 17.5),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 17.5) {
    setBackgroundColor(style == TableViewStyle::Plain ? Color::whiteColor() : kGroupedBackground);
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

// Setting a source only marks the table for reload; the data is read at the next layout.
void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    delegate_ = delegate;
    // The same object also serves as the scroll view's delegate.
    ScrollView::setDelegate(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    setNeedsLayout();
}

void TableView::setSeparatorColor(const Color& color) {
    separatorColor_ = color;
    setNeedsLayout();
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
    separatorInset_ = inset;
    setNeedsLayout();
}

// Grouped tables always reserve space, doubled above the first section: 35 points for section 0
// with 17.5. Plain tables reserve a band only when the data source gives a non-empty title, so
// untitled sections take no height.
double TableView::defaultHeaderHeight(int section) const {
    if (style_ == TableViewStyle::Grouped)
        return section == 0 ? 2 * sectionHeaderHeight_ : sectionHeaderHeight_;
    auto* ds = dataSource_.get();
    const bool titled =
        ds &&
        !ds->tableViewTitleForHeaderInSection(const_cast<TableView*>(this), section).isEmpty();
    return titled ? sectionHeaderHeight_ : 0;
}

double TableView::defaultFooterHeight(int section) const {
    if (style_ == TableViewStyle::Grouped)
        return sectionFooterHeight_;
    auto* ds = dataSource_.get();
    const bool titled =
        ds &&
        !ds->tableViewTitleForFooterInSection(const_cast<TableView*>(this), section).isEmpty();
    return titled ? sectionFooterHeight_ : 0;
}

void TableView::setTableHeaderView(View* view) {
    if (tableHeader_ == view)
        return;
    // The old header is deleted, not just taken off, so the table owns any view set here.
    delete tableHeader_.data();
    tableHeader_ = view;
    if (view)
        addSubview(view);
    // Reloads at once only when no reload is already pending, since the header's height moves
    // every section.
    if (!needsReload_)
        reloadData();
}

void TableView::setTableFooterView(View* view) {
    if (tableFooter_ == view)
        return;
    delete tableFooter_.data();
    tableFooter_ = view;
    if (view)
        addSubview(view);
    if (!needsReload_)
        reloadData();
}

// ---- model ---------------------------------------------------------------------------------

void TableView::rebuildModel() {
    sections_.clear();
    TableViewDataSource* ds = dataSource_.get();
    TableViewDelegate* d = delegate_.get();
    // Sections start below the table header, so a 44-point header puts section 0 at y 44.
    tableHeaderHeight_ = tableHeader_ ? tableHeader_->frame().height() : 0;
    double y = tableHeaderHeight_;
    // Negative section counts from the data source count as zero, as do negative row counts below.
    const int count = ds ? std::max(0, ds->numberOfSectionsInTableView(this)) : 0;
    for (int s = 0; s < count; ++s) {
        Section section;
        section.top = y;
        section.headerHeight =
            d ? d->tableViewHeightForHeaderInSection(this, s) : defaultHeaderHeight(s);
        const int rows = std::max(0, ds->tableViewNumberOfRowsInSection(this, s));
        // Row tops are measured from the section's first row, so rowTops stays sorted for the
        // binary searches in tile and indexPathForRowAtPoint.
        double rowY = 0;
        for (int r = 0; r < rows; ++r) {
            const double h = d ? d->tableViewHeightForRowAtIndexPath(this, {s, r}) : rowHeight_;
            section.rowTops.push_back(rowY);
            // Negative heights are stored as zero; such rows take no space, and tile never builds
            // a cell for them.
            section.rowHeights.push_back(std::max(0.0, h));
            rowY += std::max(0.0, h);
        }
        section.rowsHeight = rowY;
        section.footerHeight =
            d ? d->tableViewHeightForFooterInSection(this, s) : defaultFooterHeight(s);
        // The next section starts where this one ends.
        y = section.bottom();
        sections_.push_back(std::move(section));
    }
    const double footer = tableFooter_ ? tableFooter_->frame().height() : 0;
    // Content height covers the table header, all sections and the table footer; width follows the
    // bounds.
    setContentSize({bounds().width(), y + footer});
}

void TableView::reloadData() {
    needsReload_ = false;
    // Cells are recycled and section views dropped before the model is rebuilt, so nothing from
    // the old data stays on screen.
    cells_.recycleAll();
    clearSectionViews();
    // A selection never survives a reload.
    selected_.reset();
    rebuildModel();
    // When the content shrank below the current offset, the offset is pulled back to the new
    // maximum before tiling.
    const Point max = maximumContentOffset();
    if (contentOffset().y > max.y)
        setContentOffset({contentOffset().x, max.y});
    tile();
}

// Row and section edits ignore their paths and animation and reload the whole table.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) {
    reloadData();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) {
    reloadData();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) {
    reloadData();
}

void TableView::reloadSections(const std::vector<int>&, TableViewRowAnimation) {
    reloadData();
}

void TableView::clearSectionViews() {
    // Headers and footers are taken off and forgotten so that placeSectionView asks for fresh
    // ones.
    for (auto* views : {&headers_, &footers_}) {
        for (auto& [section, view] : *views)
            if (view)
                view->removeFromSuperview();
        views->clear();
    }
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    return cells_.dequeue(identifier);
}

// ---- tiling --------------------------------------------------------------------------------

void TableView::layoutSubviews() {
    // A pending reload runs here, so setters called before the first layout cost one reload.
    if (needsReload_)
        reloadData();
    else
        tile();
}

// While a reload is pending, scrolling waits for layout instead of tiling a model that no longer
// matches the data.
void TableView::contentOffsetDidChange() {
    if (!needsReload_)
        tile();
}

void TableView::enclosingAreaDidChange() {
    if (!needsReload_)
        tile();
}

void TableView::tile() {
    // Data source and delegate calls made inside tile can move the content or lay out, which would
    // otherwise start a second pass in the middle of this one.
    if (tiling_)
        return;
    tiling_ = true;
    // A guarded pointer lets the loop stop if a callback deletes the table.
    QPointer<TableView> self(this);
    const double width = bounds().width();
    // Cells are built for the part of the rows that shows, inside a scroll view around the
    // table too; headers and footers follow the table's own bounds.
    const auto [top, bottom] = shownContentRows(kTileMargin);
    const double boundsTop = contentOffset().y;
    const double boundsBottom = boundsTop + bounds().height();
    if (tableHeader_)
        tableHeader_->setFrame({0, 0, width, tableHeader_->frame().height()});
    if (tableFooter_) {
        // The footer sits after the last section, or right under the table header when there are
        // no sections.
        const double y = sections_.empty() ? tableHeaderHeight_ : sections_.back().bottom();
        tableFooter_->setFrame({0, y, width, tableFooter_->frame().height()});
    }

    std::set<IndexPath> wanted;
    // An empty or inverted range builds nothing.
    for (int s = 0; s < int(sections_.size()) && bottom > top; ++s) {
        const Section& sec = sections_[std::size_t(s)];
        if (sec.bottom() <= top || sec.top >= bottom)
            continue;
        const double rowsTop = sec.top + sec.headerHeight;
        // Finds the last row starting at or above top: with tops 0, 44, 88 and top 50 into the
        // rows, upper_bound lands on 88 and r starts at 1.
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top - rowsTop);
        int r = std::max(0, int(first - sec.rowTops.begin()) - 1);
        for (; r < int(sec.rowTops.size()); ++r) {
            const double y = rowsTop + sec.rowTops[std::size_t(r)];
            if (y >= bottom)
                break;
            // Rows ending at or above top are skipped, as are zero-height rows.
            if (y + sec.rowHeights[std::size_t(r)] > top && sec.rowHeights[std::size_t(r)] > 0)
                wanted.insert({s, r});
        }
    }
    // Cells outside the wanted set are let go before any new cell is asked for.
    cells_.keepOnly(wanted);
    const bool separators = separatorStyle_ == TableViewCellSeparatorStyle::SingleLine;
    for (const IndexPath& path : wanted) {
        QPointer<TableViewCell> cell = cells_.cellAt(path);
        const bool fresh = !cell;
        // Only a path with no cell asks the data source; without a data source, building stops.
        if (fresh) {
            if (!dataSource_)
                break;
            cells_.ask(path);
            cell = dataSource_->tableViewCellForRowAtIndexPath(this, path);
            // The data source may delete the table; then tile returns at once and touches no
            // member.
            if (!self)
                return;
            // A null cell leaves that row empty.
            if (!cell)
                continue;
            cells_.show(path, cell);
        }
        cell->setFrame(rectForRowAtIndexPath(path));
        cell->setSeparator(separators, separatorColor_, separatorInset_.left);
        cell->setSelected(selected_ && *selected_ == path);
        // willDisplay is sent only for a cell shown in this pass, not for one kept from the last
        // pass.
        if (fresh && delegate_)
            delegate_->tableViewWillDisplayCellForRowAtIndexPath(this, cell, path);
        if (!self)
            return;
    }
    cells_.settle();
    // Every section's header and footer is checked on each pass, against the table's own bounds
    // rather than the tiling range.
    for (int s = 0; s < int(sections_.size()); ++s) {
        placeSectionView(headers_, s, true, boundsTop, boundsBottom);
        placeSectionView(footers_, s, false, boundsTop, boundsBottom);
    }
    tiling_ = false;
}

void TableView::placeSectionView(std::map<int, QPointer<View>>& views, int s, bool header,
                                 double top, double bottom) {
    const Section& sec = sections_[std::size_t(s)];
    const double h = header ? sec.headerHeight : sec.footerHeight;
    double y = header ? sec.top : sec.bottom() - sec.footerHeight;
    // Only headers of plain tables stick to the top while their section scrolls under them.
    const bool sticky = header && style_ == TableViewStyle::Plain;
    if (sticky) {
        const double pinned = top + contentInset().top;
        // The header stays at its own top until the pinned line passes it, then follows that line,
        // but never lower than just above the section's footer area. With a section spanning
        // 100..400, no footer, a 22-point header and the line at 250, it sits at 250; with the
        // line at 390 it stops at 378.
        y = std::max(y, std::min(pinned, sec.bottom() - sec.footerHeight - h));
    }
    // Views with zero height or outside the bounds are removed and forgotten, so they are made
    // again when they come back.
    const bool shown = h > 0 && y < bottom && y + h > top;
    const auto it = views.find(s);
    if (!shown) {
        if (it != views.end()) {
            if (it->second)
                it->second->removeFromSuperview();
            views.erase(it);
        }
        return;
    }
    // A delegate view wins; without one, a non-empty data source title makes a title band. A null
    // result is stored too, so the section is not asked again while it stays shown.
    if (it == views.end()) {
        View* view = nullptr;
        if (delegate_)
            view = header ? delegate_->tableViewViewForHeaderInSection(this, s)
                          : delegate_->tableViewViewForFooterInSection(this, s);
        if (!view && dataSource_) {
            const QString title = header ? dataSource_->tableViewTitleForHeaderInSection(this, s)
                                         : dataSource_->tableViewTitleForFooterInSection(this, s);
            if (!title.isEmpty())
                view = titleView(title, style_, bounds().width(), h);
        }
        if (view)
            addSubview(view);
        views[s] = view;
    }
    if (View* view = views[s]) {
        view->setFrame({0, y, bounds().width(), h});
        // Sticky headers are raised on every pass so rows scrolling under them stay behind.
        if (sticky)
            bringSubviewToFront(view);
    }
}

// ---- queries -------------------------------------------------------------------------------

bool TableView::isValid(const IndexPath& p) const {
    // Checks against the model from the last rebuild, not the data source's current counts.
    return p.section >= 0 && p.section < int(sections_.size()) && p.row >= 0 &&
           p.row < int(sections_[std::size_t(p.section)].rowTops.size());
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= int(sections_.size()))
        return 0;
    return int(sections_[std::size_t(section)].rowTops.size());
}

// An invalid path gives an empty rect.
Rect TableView::rectForRowAtIndexPath(const IndexPath& p) const {
    if (!isValid(p))
        return {};
    const Section& sec = sections_[std::size_t(p.section)];
    return {0, sec.top + sec.headerHeight + sec.rowTops[std::size_t(p.row)], bounds().width(),
            sec.rowHeights[std::size_t(p.row)]};
}

Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= int(sections_.size()))
        return {};
    const Section& sec = sections_[std::size_t(section)];
    return {0, sec.top, bounds().width(), sec.headerHeight};
}

// Headers, footers and points outside all sections give no row. Inside a section's rows, the last
// row top at or above the point is found: tops 0 and 44 with y 50 into the rows give row 1.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    for (int s = 0; s < int(sections_.size()); ++s) {
        const Section& sec = sections_[std::size_t(s)];
        const double rowsTop = sec.top + sec.headerHeight;
        if (point.y < rowsTop || point.y >= rowsTop + sec.rowsHeight)
            continue;
        auto it = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), point.y - rowsTop);
        return IndexPath{s, int(it - sec.rowTops.begin()) - 1};
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    return cells_.pathOf(cell);
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& path) const {
    return cells_.cellAt(path);
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    return cells_.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    return cells_.paths();
}

View* TableView::headerViewForSection(int section) const {
    const auto it = headers_.find(section);
    // Only a header that is placed now is returned; any other section gives null.
    return it == headers_.end() ? nullptr : it->second.data();
}

// ---- selection and scrolling ---------------------------------------------------------------

void TableView::selectRowAtIndexPath(const IndexPath& path, bool animated,
                                     TableViewScrollPosition position) {
    if (!isValid(path))
        return;
    // The old cell loses its highlight only if it is built; for rows that are not shown, selected_
    // alone records the choice.
    if (selected_)
        if (TableViewCell* old = cellForRowAtIndexPath(*selected_))
            old->setSelected(false, animated);
    selected_ = path;
    // The scroll comes before the new cell is marked, and its tiling already reads the new
    // selected_, so a cell built by the scroll shows as selected.
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(path, position, animated);
    if (TableViewCell* cell = cellForRowAtIndexPath(path))
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
    // A path that is not the selected one still has its cell unmarked.
    if (selected_ && *selected_ == path)
        selected_.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(path))
        cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position,
                                       bool animated) {
    // A pending reload runs first so that the row's rect comes from current data.
    if (needsReload_)
        reloadData();
    const Rect row = rectForRowAtIndexPath(path);
    if (!isValid(path))
        return;
    // This is the height that shows between the insets: 568 high with a 64 top inset and a 49
    // bottom inset gives 455.
    const double visibleHeight = bounds().height() - contentInset().top - contentInset().bottom;
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top:
        y = row.y() - contentInset().top;
        break;
    case TableViewScrollPosition::Middle:
        y = row.midY() - contentInset().top - visibleHeight / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - contentInset().top - visibleHeight;
        break;
    case TableViewScrollPosition::None:
        // None scrolls only as far as needed, and a row already fully shown leaves the offset as
        // it is.
        if (row.y() < y + contentInset().top)
            y = row.y() - contentInset().top;
        else if (row.maxY() > y + contentInset().top + visibleHeight)
            y = row.maxY() - contentInset().top - visibleHeight;
        break;
    }
    // The target is clamped to the scrollable range and tiled at once, so the row's cell exists
    // when this returns.
    setContentOffset(clampedOffset({contentOffset().x, y}), animated);
    tile();
    // After the table's own scroll, an enclosing scroll view may still need to move.
    revealInEnclosingScroller(row, animated);
}

// A row of a table that does not scroll far enough itself (one sized to all its rows inside a
// scroll view) is brought into view by the nearest scroll view around it, up or down only.
void TableView::revealInEnclosingScroller(const Rect& row, bool animated) {
    // Only the part of the row inside the table's bounds is revealed; a row wholly outside them
    // does nothing.
    const double top = std::max(row.minY(), bounds().minY());
    const double bottom = std::min(row.maxY(), bounds().maxY());
    if (bottom <= top)
        return;
    // Walks up to the first ancestor scroll view that can scroll and stops there, whether or not
    // it moved.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<ScrollView*>(w);
        if (!scroll || !scroll->isScrollEnabled())
            continue;
        const Rect r = convertRectToView({row.x(), top, row.width(), bottom - top}, scroll);
        Point offset = scroll->contentOffset();
        const double shown = scroll->frame().height() - scroll->contentInset().bottom;
        // The bottom is checked before the top, so a rect taller than the shown area ends with its
        // top in view.
        if (r.maxY() > offset.y + shown)
            offset.y = r.maxY() - shown;
        if (r.minY() < offset.y + scroll->contentInset().top)
            offset.y = r.minY() - scroll->contentInset().top;
        offset.y = std::clamp(offset.y, scroll->minimumContentOffset().y,
                              scroll->maximumContentOffset().y);
        if (offset != scroll->contentOffset())
            scroll->setContentOffset(offset, animated);
        return;
    }
}

bool TableView::performTapOnRow(const IndexPath& path) {
    if (needsReload_)
        reloadData();
    // Taps are ignored on invalid paths and while selection is off.
    if (!isValid(path) || !allowsSelection_)
        return false;
    scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
    // The delegate hears didDeselect for the previous row before didSelect for the new one;
    // tapping the selected row again sends only didSelect.
    if (selected_ && *selected_ != path) {
        const IndexPath old = *selected_;
        deselectRowAtIndexPath(old, false);
        if (delegate_)
            delegate_->tableViewDidDeselectRowAtIndexPath(this, old);
    }
    selectRowAtIndexPath(path, false, TableViewScrollPosition::None);
    if (delegate_)
        delegate_->tableViewDidSelectRowAtIndexPath(this, path);
    return true;
}

bool TableView::didTapContent(Point point) {
    const auto path = indexPathForRowAtPoint(point);
    // A point outside every section's rows is not a tap.
    return path && performTapOnRow(*path);
}

} // namespace ui
