/*
 * Builds one ListPager per list, each reporting its own segment index to the shared load, and
 * switches which pager is attached.
 */
#include "common/lists/SegmentedLists.h"

SegmentedLists::SegmentedLists(std::vector<List> lists, Load load, int shown, Hidden hidden)
    : lists_(std::move(lists)), shown_(shown), hidden_(hidden) {
    for (int segment = 0; segment < count(); ++segment)
        pagers_.push_back(std::make_unique<ListPager>(
            lists_[std::size_t(segment)].table,
            [load, segment](const ListPager::Ticket& ticket) { load(segment, ticket); }));
}

void SegmentedLists::show(int segment) {
    if (!has(segment))
        return;
    // Showing the segment already shown drops nothing. With shown 0, show(1) invalidates pager 0
    // and then attaches pager 1.
    if (segment != shown_ && has(shown_) && hidden_ == Hidden::DropLoads)
        pager(shown_).invalidate();
    shown_ = segment;
    pager(segment).attach();
}
