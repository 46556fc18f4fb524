#pragma once

#include "common/lists/ListPager.h"
#include "common/screens/BaseViewController.h"
#include "net/PMHttpTool.h"

#include <memory>

// Base of a screen with one paged server list: one ListPager on the list, the pull-down and
// pull-up actions, and the failure blocks of a page request (the page's outcome is a failure,
// then the log-in-failure alert or the error notice).
class PagedListViewController : public BaseViewController {
    Q_OBJECT

public:
    void headerRefresh();
    void footerRefresh();
    int page() const { return pager_ ? pager_->page() : 0; }

protected:
    // Puts the pager's header and footer on the list; once, when the view is built.
    void setupPager(ui::ScrollView* list);
    // Starts the header's refreshing, which loads the first page.
    void beginRefreshing();
    // Sends the request of one page; report its outcome through pager().
    virtual void loadPage(const ListPager::Ticket& ticket) = 0;
    ListPager& pager() { return *pager_; }

    // A page's outcomes: `success` for every reply; a lost log-in or a failed request fails the
    // ticket, with the log-in alert or the error notice.
    PMHttpTool::Outcomes pageOutcomes(const ListPager::Ticket& ticket, PMHttpTool::Success success);

private:
    std::unique_ptr<ListPager> pager_;
};
