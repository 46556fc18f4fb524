/*
 * Shows the member's invitation rewards in a plain table fed by the pager. The view load starts
 * the first refresh. Each page request sends "myInvitationReward" with an offset and kRows rows.
 * The pager's route call decides whether a reply's items are applied to dataArray_. Then the table
 * reloads, and the table callbacks read rows straight from dataArray_.
 */
#include "personal/GoldCoinsFromFriendsVC.h"

#include "common/widgets/AppColors.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "personal/GoldCoinsFromFriendsCell.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>

namespace {

constexpr int kRows = 10;

} // namespace

void GoldCoinsFromFriendsVC::loadView() {
    BaseViewController::loadView();
    setupTableView();
}

void GoldCoinsFromFriendsVC::setupTableView() {
    view()->setBackgroundColor(AppColors::listBackground);
    tableView_ = new ui::TableView(ui::Screen::mainScreen().bounds(), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(AppColors::listBackground);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    // The table is added through addFillingView and then handed to the pager, which drives its
    // pull-down and pull-up loading.
    addFillingView(tableView_);
    setupPager(tableView_);
}

void GoldCoinsFromFriendsVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The first page is requested as soon as the view has loaded.
    beginRefreshing();
}

void GoldCoinsFromFriendsVC::loadPage(const ListPager::Ticket& ticket) {
    PMHttpTool::send(
        this, PMHttpTool::Road::Quiet,
        RequestParams::member(QStringLiteral("myInvitationReward"))
            .add(QStringLiteral("offset"), ListPager::offset(ticket, kRows))
            .add(QStringLiteral("rows"), kRows),
        pageOutcomes(ticket, [this, ticket](const ServerReply& reply) {
            const auto routed = pager().route(ticket, reply, [&](const QJsonArray& items) {
                // A replacing ticket, as from a pull-down refresh, clears the old rows first.
                // Otherwise the new items are appended after them.
                if (ticket.replace)
                    dataArray_.clear();
                for (const QJsonValue& item : items)
                    dataArray_.append(GoldCoinsFromFriends(item.toObject()));
                tableView_->reloadData();
            });
            // NoMore shows the server's own text. Other shows the refusal text, with "获取邀请奖励失败" as
            // its fallback. Any other routed result shows nothing.
            if (routed == ListPager::Routed::NoMore)
                showAlertMessage(reply.txt);
            else if (routed == ListPager::Routed::Other)
                showAlertMessage(reply.refusalText(QStringLiteral("获取邀请奖励失败")));
        }));
}

int GoldCoinsFromFriendsVC::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return int(dataArray_.size());
}

ui::TableViewCell*
GoldCoinsFromFriendsVC::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                       const ui::IndexPath& path) {
    auto* cell = GoldCoinsFromFriendsCell::cellWithTableView(tableView);
    // QList::value returns a default-constructed record for a row outside the list, so a stale row
    // index shows an empty row instead of reading past the end.
    cell->setGoldCoinsFromFriends(dataArray_.value(path.row));
    return cell;
}

double GoldCoinsFromFriendsVC::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                                const ui::IndexPath&) {
    // Every row has the cell's fixed 80-point height.
    return GoldCoinsFromFriendsCell::RowHeight;
}
