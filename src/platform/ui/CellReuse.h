#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// The cells a scrolling list keeps: those shown, by index path, and those scrolled away, pooled
// by reuse identifier until the data source dequeues them. Shown cells are held through
// QPointer, so a cell a screen deleted reads as absent and is never touched; the pool owns its
// cells outright. `owner` is the list the shown cells are subviews of.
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

    // Shows `cell` at `path`, below the list's other subviews unless it is already one of them.
    void show(const IndexPath& path, Cell* cell) {
        if (cell->superview() != owner_)
            owner_->insertSubviewAtIndex(cell, 0);
        shown_[path] = cell;
    }

    // Forgets the cells at paths `wanted` (a set or map of paths) leaves out, and those deleted,
    // sending the live ones back to the pool; the list then asks for the paths it lacks.
    template <typename Paths> void keepOnly(const Paths& wanted) {
        for (auto it = shown_.begin(); it != shown_.end();) {
            if (!wanted.contains(it->first) || !it->second) {
                if (it->second)
                    enqueue(it->second);
                it = shown_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Every shown cell back to the pool, as before a reload.
    void recycleAll() {
        for (auto& [path, cell] : std::map(shown_))
            if (cell)
                enqueue(cell);
        shown_.clear();
    }

    // A pooled cell of the identifier, unselected (and unhighlighted, where cells highlight)
    // and prepared for reuse; nullptr when the pool has none.
    Cell* dequeue(const QString& identifier) {
        auto it = pool_.find(identifier);
        if (it == pool_.end() || it->second.empty())
            return nullptr;
        auto* cell = static_cast<Cell*>(it->second.back().release());
        it->second.pop_back();
        cell->setSelected(false);
        if constexpr (requires(Cell & c) { c.setHighlighted(false); })
            cell->setHighlighted(false);
        cell->prepareForReuse();
        return cell;
    }

private:
    // A cell with no identifier, or one a screen moved elsewhere, is not the pool's to keep.
    void enqueue(Cell* cell) {
        if (cell->reuseIdentifier().isEmpty() || cell->superview() != owner_) {
            cell->removeFromSuperview();
            return;
        }
        pool_[cell->reuseIdentifier()].push_back(cell->takeFromSuperview());
    }

    View* owner_;
    std::map<IndexPath, QPointer<Cell>> shown_;
    std::map<QString, std::vector<std::unique_ptr<View>>> pool_;
};

} // namespace ui
