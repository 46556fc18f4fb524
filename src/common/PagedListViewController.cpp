/*
 * Connects a list screen to a ListPager. The pager calls loadPage with each ticket, and the
 * failure callbacks built here fail that ticket before showing the screen's alert.
 */
#include "common/PagedListViewController.h"

void PagedListViewController::setupPager(ui::ScrollView* list) {
    // setupPager has to run before the other methods here, because they use pager_ without a null
    // check.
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

PMHttpTool::LoginFailure PagedListViewController::loginFailureFor(const ListPager::Ticket& ticket) {
    // The ticket is copied into the callback, so a failure ends the indicator of the load that
    // sent it, even after a newer load has started.
    return [this, ticket](const ServerReply& reply) {
        pager_->failed(ticket);
        showAlertLoginFailure(reply);
    };
}

PMHttpTool::Failure PagedListViewController::failureFor(const ListPager::Ticket& ticket) {
    return [this, ticket](const ns::HttpError& error) {
        pager_->failed(ticket);
        showAlertMessage(error.localizedDescription);
    };
}
