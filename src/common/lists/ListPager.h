#pragma once

#include "net/PMHttpTool.h"

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>

struct ServerReply;

namespace kit {
class RefreshFooter;
class RefreshHeader;
} // namespace kit
namespace ui {
class ScrollView;
class View;
} // namespace ui

// Pages one server list shown in a table with a pull-to-refresh header and a load-more footer.
//
// A pull-down (headerRefresh) asks for page 0 and supersedes every load still in flight; a
// pull-up (footerRefresh) asks for the next page. The screen sends the request in `load` and
// reports the reply's outcome with the ticket it was given. The pager then:
// - drops the outcome of a superseded load (isCurrent answers false: the screen changes
//   nothing), ending its indicator all the same;
// - ends the header's or the footer's refreshing on every outcome;
// - steps the page counter back when a load-more failed or found no more pages, so the next
//   pull asks for the same page again;
// - removes the footer on "no more" (code 2) and puts it back on every replacing load.
//
// Screens with several lists in one table keep one pager per list and wire only the shown
// list's pager to the table (attach).
class ListPager {
public:
    struct Ticket {
        quint64 generation = 0;
        int page = 0;
        // True for a replacing load (page 0 from the header), false for a load-more.
        bool replace = true;
    };
    using Load = std::function<void(const Ticket& ticket)>;

    ListPager(ui::ScrollView* table, Load load);

    // Puts this pager's header and footer on the table, replacing another pager's (or any
    // other strips); the strips this pager already has there stay as they are.
    void attach();
    // Starts the header's refresh, which calls headerRefresh.
    void beginRefreshing();

    void headerRefresh();
    void footerRefresh();

    // Whether the ticket's load is the latest replacing load or a load-more after it.
    bool isCurrent(const Ticket& ticket) const;

    // Outcomes. Each ends the ticket's indicator; only a current ticket changes the counter or
    // the footer.
    void loaded(const Ticket& ticket);
    void noMore(const Ticket& ticket);
    void failed(const Ticket& ticket);
    // A page that was the list's last: loaded, and the footer goes until the next replacing
    // load.
    void lastPage(const Ticket& ticket);

    // How a screen's page replies differ from the usual form.
    struct RouteOptions {
        // The rows are the array under this key of "data"; empty: "data" itself is the array.
        QString listKey;
        // The rows a page asks for. A page with fewer rows is the list's last: the footer goes,
        // as on "no more". 0: any page may have a next one.
        int fullPage = 0;
        // "No more" on a replacing load hands `page` an empty page (nothing from the first row on:
        // the list is empty now). Otherwise "no more" leaves the rows as they are.
        bool emptyOnNoMore = false;
        // "No more" keeps the footer, and the next pull asks for the same page again.
        bool keepFooterOnNoMore = false;
        // Which codes mean "no more"; unset: code 2.
        std::function<bool(int code)> isNoMore;
        // A text notice shown on `noticeView` on "no more", for `noticeSeconds`.
        QString noMoreNotice;
        ui::View* noticeView = nullptr;
        double noticeSeconds = 2;
    };

    // What a page reply did: code 1 hands its rows to `page` (rows that are not an array read as
    // an empty page) and counts as loaded; code 2 (or the codes the options name) is "no more";
    // any other code, and the reply of a superseded load, fail (a superseded reply reaches no
    // `page` and shows no notice). The matching outcome above is reported in every case.
    enum class Routed { Page, NoMore, Other, Superseded };
    Routed route(const Ticket& ticket, const ServerReply& reply,
                 const std::function<void(const QJsonArray& items)>& page,
                 const RouteOptions& options);
    Routed route(const Ticket& ticket, const ServerReply& reply,
                 const std::function<void(const QJsonArray& items)>& page);

    // The send call's outcomes of the ticket's request, from the screen's own `outcomes` (its
    // `success` routes the reply, `route`): every block runs as given, and a lost log-in or a
    // failure on the way then fails the ticket. The policies' alert or notice follows as usual.
    PMHttpTool::Outcomes outcomes(const Ticket& ticket, PMHttpTool::Outcomes outcomes);
    // As above, but a superseded load tells nothing: the policies' alert or notice of a lost
    // log-in or a failure on the way shows through `presenter` (the screen) only while the
    // ticket is current, and never for a reply whose log-in has ended.
    PMHttpTool::Outcomes outcomes(const Ticket& ticket, PMHttpTool::Outcomes outcomes,
                                  PMHttpTool::Presenter& presenter);

    // Drops every load in flight (their outcomes will not be current) and ends the indicators.
    void invalidate();

    int page() const { return page_; }
    // "offset" of a page of `rows` rows.
    static qint64 offset(const Ticket& ticket, int rows) { return qint64(ticket.page) * rows; }

private:
    void endIndicator(const Ticket& ticket);
    void ensureFooter();
    // Whether the table's strips are this pager's (or it never put any there).
    bool ownsHeader() const;
    bool ownsFooter() const;

    ui::ScrollView* table_;
    QPointer<kit::RefreshHeader> header_;
    QPointer<kit::RefreshFooter> footer_;
    Load load_;
    quint64 generation_ = 0;
    int page_ = 0;
};
