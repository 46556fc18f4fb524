#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QString>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

// The cells a scrolling list keeps: those shown, by index path, and those scrolled away, pooled
// by reuse identifier until the data source dequeues them. Every kept cell stays a subview of
// `owner` (the list): a pooled cell is only hidden, so moving a cell in and out of view never
// reparents a widget (which would walk every widget of the window). Cells are held through
// QPointer, so a cell a screen deleted reads as absent and is never touched.
//
// A pass of the list over its rows runs: keepOnly (or recycleAll, for a reload), then for each
// path without a cell ask(path) and the data source (which dequeues), show(path, cell), and last
// settle(). A reload sends the shown cells to the pool still shown; a dequeue for a path prefers
// the cell that showed that path, so a row that stays on screen keeps its cell, reconfigured in
// place, and settle() hides only the cells no row took back.
template <typename Cell> class CellReuse {
public:
    explicit CellReuse(View* owner) : owner_(owner) {}
    CellReuse(const CellReuse&) = delete;
    CellReuse& operator=(const CellReuse&) = delete;

    // The live cell shown at `path`, or nullptr.
    Cell* cellAt(const IndexPath& path) const {
        const auto it = shown_.find(path);
        return it == shown_.end() ? nullptr : it->second.data();
    }
    std::vector<Cell*> cells() const {
        std::vector<Cell*> cells;
        for (const auto& [path, cell] : shown_)
            if (cell)
                cells.push_back(cell);
        return cells;
    }
    std::vector<IndexPath> paths() const {
        std::vector<IndexPath> paths;
        for (const auto& [path, cell] : shown_)
            if (cell)
                paths.push_back(path);
        return paths;
    }
    std::optional<IndexPath> pathOf(const Cell* cell) const {
        for (const auto& [path, c] : shown_)
            if (c == cell)
                return path;
        return std::nullopt;
    }

    // The path the list is about to ask its data source for.
    void ask(const IndexPath& path) { asking_ = path; }

    // Shows `cell` at `path`, below the list's other subviews unless it is already one of them.
    void show(const IndexPath& path, Cell* cell) {
        std::erase(lent_, cell);
        if (cell->superview() != owner_)
            owner_->insertSubviewAtIndex(cell, 0);
        else if (cell->isHidden())
            cell->setHidden(false);
        shown_[path] = cell;
        asking_.reset();
    }

    // Forgets the cells at paths `wanted` (a set or map of paths) leaves out, and those deleted,
    // sending the live ones to the pool; the list then asks for the paths it lacks.
    template <typename Paths> void keepOnly(const Paths& wanted) {
        for (auto it = shown_.begin(); it != shown_.end();) {
            if (!wanted.contains(it->first) || !it->second) {
                if (it->second)
                    enqueue(it->second, it->first, false);
                it = shown_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Every shown cell to the pool, as before a reload; they stay shown until settle().
    void recycleAll() {
        for (auto& [path, cell] : shown_)
            if (cell)
                enqueue(cell, path, true);
        shown_.clear();
    }

    // A pooled cell of the identifier, unselected (and unhighlighted, where cells highlight)
    // and prepared for reuse: the one that last showed the path being asked for when there is
    // one; nullptr when the pool has none.
    Cell* dequeue(const QString& identifier) {
        auto it = pool_.find(identifier);
        if (it == pool_.end())
            return nullptr;
        auto& entries = it->second;
        std::erase_if(entries, [](const Entry& e) { return !e.cell; });
        if (entries.empty())
            return nullptr;
        auto chosen = entries.end() - 1;
        if (asking_) {
            const auto same = std::find_if(entries.begin(), entries.end(),
                                           [&](const Entry& e) { return e.last == *asking_; });
            if (same != entries.end())
                chosen = same;
        }
        Cell* cell = chosen->cell;
        entries.erase(chosen);
        lent_.push_back(cell);
        if (cell->isHidden())
            cell->setHidden(false);
        cell->setSelected(false);
        if constexpr (requires(Cell & c) { c.setHighlighted(false); })
            cell->setHighlighted(false);
        cell->prepareForReuse();
        return cell;
    }

    // Ends a pass: hides the pooled cells no row took back, and pools cells dequeued but never
    // shown.
    void settle() {
        asking_.reset();
        for (QPointer<Cell>& cell : std::exchange(lent_, {}))
            if (cell && !shown(cell))
                enqueue(cell, std::nullopt, false);
        for (auto& [identifier, entries] : pool_)
            for (Entry& e : entries)
                if (e.cell && !e.cell->isHidden())
                    e.cell->setHidden(true);
    }

    // How many cells the pool holds (for tests).
    std::size_t pooledCount() const {
        std::size_t n = 0;
        for (const auto& [identifier, entries] : pool_)
            n += std::size_t(std::count_if(entries.begin(), entries.end(),
                                           [](const Entry& e) { return bool(e.cell); }));
        return n;
    }

private:
    struct Entry {
        QPointer<Cell> cell;
        std::optional<IndexPath> last; // the path it showed before it was pooled
    };

    bool shown(const Cell* cell) const {
        return std::any_of(shown_.begin(), shown_.end(),
                           [&](const auto& entry) { return entry.second == cell; });
    }

    // A cell with no identifier, or one a screen moved elsewhere, is not the pool's to keep.
    void enqueue(Cell* cell, std::optional<IndexPath> last, bool keepShown) {
        if (cell->reuseIdentifier().isEmpty() || cell->superview() != owner_) {
            cell->removeFromSuperview();
            return;
        }
        if (!keepShown && !cell->isHidden())
            cell->setHidden(true);
        pool_[cell->reuseIdentifier()].push_back({cell, last});
    }

    View* owner_;
    std::map<IndexPath, QPointer<Cell>> shown_;
    std::map<QString, std::vector<Entry>> pool_;
    std::vector<QPointer<Cell>> lent_;
    std::optional<IndexPath> asking_;
};

} // namespace ui
