/*
 * Routes each page request of the one ListPager to the subclass's loadPage and forwards the
 * refresh actions to that pager. setupPager must run before any other call here, since each of
 * them dereferences the pager.
 */
#include "common/lists/PagedListViewController.h"

void PagedListViewController::setupPager(ui::ScrollView* list) {
    // The callback captures this; the pager is owned by the controller through pager_, so it is
    // destroyed with the controller.
    pager_ = std::make_unique<ListPager>(
        list, [this](const ListPager::Ticket& ticket) { loadPage(ticket); });
    pager_->attach();
}

void PagedListViewController::beginRefreshing() {
    pager_->beginRefreshing();
}

void PagedListViewController::headerRefresh() {
    pager_->headerRefresh();
}

void PagedListViewController::footerRefresh() {
    pager_->footerRefresh();
}

PMHttpTool::Outcomes PagedListViewController::pageOutcomes(const ListPager::Ticket& ticket,
                                                           PMHttpTool::Success success) {
    return pager_->outcomes(ticket, {.success = std::move(success),
                                     .transportFailed = PMHttpTool::TransportFailed::Notice});
}
