/*
 * Keeps a generation number and a page counter that decide which outcomes still count.
 * headerRefresh raises the generation and resets the page, footerRefresh advances the page, and
 * each hands a Ticket to load. The outcomes loaded, noMore, failed and lastPage end the ticket's
 * indicator, and they change the counter or the footer only for a current ticket. route maps a
 * server reply onto one of those outcomes, and outcomes wraps the send callbacks so that a lost
 * log-in or a transport failure also fails the ticket.
 */
#include "common/lists/ListPager.h"

#include "common/widgets/HUDNotice.h"
#include "net/ServerReply.h"

#include "platform/kit/RefreshFooter.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/ScrollView.h"

ListPager::ListPager(ui::ScrollView* table, Load load) : table_(table), load_(std::move(load)) {}

void ListPager::attach() {
    // A strip is added when this pager has none or the table's strip is no longer the one it
    // added, as after another pager attached. A strip this pager already has in place is kept
    // together with its refresh state.
    if (!header_ || kit::RefreshHeader::headerOf(table_) != header_)
        header_ = kit::RefreshHeader::addToScrollView(table_, [this] { headerRefresh(); });
    if (!footer_ || kit::RefreshFooter::footerOf(table_) != footer_)
        footer_ = kit::RefreshFooter::addToScrollView(table_, [this] { footerRefresh(); });
}

bool ListPager::ownsHeader() const {
    // A pager that never added a header counts as its owner, so invalidate may also end a header
    // it did not add.
    return !header_ || kit::RefreshHeader::headerOf(table_) == header_;
}

bool ListPager::ownsFooter() const {
    return !footer_ || kit::RefreshFooter::footerOf(table_) == footer_;
}

void ListPager::beginRefreshing() {
    // With no header on the table, the refresh runs directly, so the first load still goes out.
    if (auto* header = kit::RefreshHeader::headerOf(table_))
        header->beginRefreshing();
    else
        headerRefresh();
}

void ListPager::headerRefresh() {
    // Raising the generation makes every ticket issued before this point stale.
    ++generation_;
    page_ = 0;
    // A load-more in flight is superseded: its footer stops turning now.
    if (auto* footer = kit::RefreshFooter::footerOf(table_); footer && footer->isRefreshing())
        footer->endRefreshing();
    // The footer comes back for the new first page in case an earlier noMore removed it.
    ensureFooter();
    if (load_)
        load_(Ticket{generation_, 0, true});
}

void ListPager::footerRefresh() {
    // The counter moves before the load, so the ticket carries the page to fetch: after page 0,
    // the first pull-up asks for page 1.
    ++page_;
    if (load_)
        load_(Ticket{generation_, page_, false});
}

bool ListPager::isCurrent(const Ticket& ticket) const {
    // Only the generation is compared, so a load-more issued after the latest headerRefresh shares
    // its generation and stays current.
    return ticket.generation == generation_;
}

void ListPager::loaded(const Ticket& ticket) {
    endIndicator(ticket);
    if (isCurrent(ticket) && ticket.replace)
        ensureFooter();
}

void ListPager::noMore(const Ticket& ticket) {
    endIndicator(ticket);
    if (!isCurrent(ticket))
        return;
    // The counter steps back only if no newer load-more has moved it. After pulls for pages 2 and
    // 3, a noMore for page 2 leaves the counter at 3.
    if (!ticket.replace && page_ == ticket.page)
        --page_;
    kit::RefreshFooter::removeFromScrollView(table_);
}

void ListPager::failed(const Ticket& ticket) {
    endIndicator(ticket);
    if (isCurrent(ticket) && !ticket.replace && page_ == ticket.page)
        --page_;
}

void ListPager::lastPage(const Ticket& ticket) {
    loaded(ticket);
    if (isCurrent(ticket))
        kit::RefreshFooter::removeFromScrollView(table_);
}

ListPager::Routed ListPager::route(const Ticket& ticket, const ServerReply& reply,
                                   const std::function<void(const QJsonArray& items)>& page,
                                   const RouteOptions& options) {
    if (!isCurrent(ticket)) {
        failed(ticket);
        return Routed::Superseded;
    }
    // Code 1 is a page. Its rows are data itself, or the value under listKey, and a value that is
    // not an array reads as an empty array.
    if (reply.code == 1) {
        const QJsonArray items = options.listKey.isEmpty()
                                     ? reply.data.toArray()
                                     : reply.data.toObject().value(options.listKey).toArray();
        if (page)
            page(items);
        // With fullPage 20, a page of 12 rows is the last one and removes the footer; a page of
        // exactly 20 rows keeps it.
        if (options.fullPage > 0 && items.size() < options.fullPage)
            lastPage(ticket);
        else
            loaded(ticket);
        return Routed::Page;
    }
    // A custom isNoMore replaces the code-2 test entirely, so code 2 means "no more" only if that
    // function accepts it.
    if (options.isNoMore ? options.isNoMore(reply.code) : reply.code == 2) {
        if (options.emptyOnNoMore && ticket.replace && page)
            page({});
        // Reporting failure instead keeps the footer in place and steps the page counter back, so
        // the next pull retries the same page.
        if (options.keepFooterOnNoMore)
            failed(ticket);
        else
            noMore(ticket);
        if (!options.noMoreNotice.isEmpty() && options.noticeView)
            HUDNotice::showText(options.noMoreNotice, options.noticeView, HUDNotice::TextMargin,
                                HUDNotice::TextBelowCentre, options.noticeSeconds);
        return Routed::NoMore;
    }
    // Any other code fails the ticket and leaves the rows untouched.
    failed(ticket);
    return Routed::Other;
}

ListPager::Routed ListPager::route(const Ticket& ticket, const ServerReply& reply,
                                   const std::function<void(const QJsonArray& items)>& page) {
    return route(ticket, reply, page, RouteOptions());
}

void ListPager::invalidate() {
    ++generation_;
    // No outcome of the dropped loads will be current, so none would end its indicator.
    if (auto* header = kit::RefreshHeader::headerOf(table_);
        header && header->isRefreshing() && ownsHeader())
        header->endRefreshing();
    // The ownership checks keep this pager from ending the indicator of another pager now attached
    // to the table.
    if (auto* footer = kit::RefreshFooter::footerOf(table_);
        footer && footer->isRefreshing() && ownsFooter())
        footer->endRefreshing();
}

void ListPager::endIndicator(const Ticket& ticket) {
    if (ticket.replace) {
        // Only the latest replacing load owns the header: an older one ending must not stop
        // the header of the load that superseded it.
        if (isCurrent(ticket))
            if (auto* header = kit::RefreshHeader::headerOf(table_))
                header->endRefreshing();
    } else if (auto* footer = kit::RefreshFooter::footerOf(table_)) {
        // A stale load-more leaves the footer turning, since a current load may own it.
        if (isCurrent(ticket))
            footer->endRefreshing();
    }
}

void ListPager::ensureFooter() {
    // Only a missing footer is added, so a footer already on the table, whichever pager added it,
    // stays.
    if (!kit::RefreshFooter::footerOf(table_))
        footer_ = kit::RefreshFooter::addToScrollView(table_, [this] { footerRefresh(); });
}

PMHttpTool::Outcomes ListPager::outcomes(const Ticket& ticket, PMHttpTool::Outcomes o) {
    // Each wrapper runs the screen's own block first and then fails the ticket, so the indicator
    // ends after the screen has reacted.
    o.onLoginLost = [this, ticket, own = std::move(o.onLoginLost)](const ServerReply& reply) {
        if (own)
            own(reply);
        failed(ticket);
    };
    o.onTransportFailed = [this, ticket,
                           own = std::move(o.onTransportFailed)](const ns::HttpError& error) {
        if (own)
            own(error);
        failed(ticket);
    };
    o.onLogInEnded = [this, ticket, own = std::move(o.onLogInEnded)] {
        if (own)
            own();
        failed(ticket);
    };
    return o;
}

PMHttpTool::Outcomes ListPager::outcomes(const Ticket& ticket, PMHttpTool::Outcomes o,
                                         PMHttpTool::Presenter& presenter) {
    using LoginLost = PMHttpTool::LoginLost;
    using TransportFailed = PMHttpTool::TransportFailed;
    // The requested policies are kept for the wrappers, and Silent is left in the outcomes, so the
    // alert or notice comes only through presenter.
    const LoginLost loginLost = std::exchange(o.loginLost, LoginLost::Silent);
    const TransportFailed transportFailed =
        std::exchange(o.transportFailed, TransportFailed::Silent);
    auto* shows = &presenter;
    o.onLoginLost = [this, ticket, shows, loginLost,
                     own = std::move(o.onLoginLost)](const ServerReply& reply) {
        // Currency is read before the screen's block and failed run, so it reflects the ticket's
        // state when the reply arrived.
        const bool current = isCurrent(ticket);
        if (own)
            own(reply);
        failed(ticket);
        if (current)
            shows->presentLoginLost(reply, loginLost);
    };
    o.onTransportFailed = [this, ticket, shows, transportFailed,
                           own = std::move(o.onTransportFailed)](const ns::HttpError& error) {
        const bool current = isCurrent(ticket);
        if (own)
            own(error);
        failed(ticket);
        if (current)
            shows->presentTransportFailure(error, transportFailed);
    };
    // A reply whose log-in has ended fails the ticket but presents nothing.
    o.onLogInEnded = [this, ticket, own = std::move(o.onLogInEnded)] {
        if (own)
            own();
        failed(ticket);
    };
    return o;
}
