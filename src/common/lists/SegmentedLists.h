#pragma once

#include "common/lists/ListPager.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ScrollView;
}

// The server lists of a screen that shows one of them at a time (behind a segment header), each
// paged by its own ListPager and each with the text its empty state shows.
//
// Choosing another list drops the loads of the one shown before: their late replies are not
// current, so they change no rows and no empty state, and their indicators end. The chosen
// list's pager then puts its strips on its table. Lists may share one table or have one each;
// lists each in a view of its own may keep their loads while hidden (Hidden::KeepLoads).
class SegmentedLists {
public:
    struct List {
        ui::ScrollView* table = nullptr;
        // What the empty state says; empty: an empty list is an empty table.
        QString emptyText;
    };
    using Load = std::function<void(int segment, const ListPager::Ticket& ticket)>;
    enum class Hidden { DropLoads, KeepLoads };

    // `load` sends the request of one list's page; the lists' tables must outlive the pagers'
    // strips' actions (they are the screen's own views).
    SegmentedLists(std::vector<List> lists, Load load, int shown = 0,
                   Hidden hidden = Hidden::DropLoads);

    int count() const { return int(lists_.size()); }
    bool has(int segment) const { return segment >= 0 && segment < count(); }
    int shown() const { return shown_; }
    bool isShown(int segment) const { return segment == shown_; }

    ListPager& pager(int segment) const { return *pagers_.at(std::size_t(segment)); }
    ListPager& shownPager() const { return pager(shown_); }
    const QString& emptyText(int segment) const {
        return lists_.at(std::size_t(segment)).emptyText;
    }

    // Shows `segment` (ignored unless it is one of the lists): the list shown before, when it is
    // another, gives up its loads (unless they are kept); the chosen one attaches its strips.
    void show(int segment);

private:
    std::vector<List> lists_;
    std::vector<std::unique_ptr<ListPager>> pagers_;
    int shown_ = 0;
    Hidden hidden_ = Hidden::DropLoads;
};
