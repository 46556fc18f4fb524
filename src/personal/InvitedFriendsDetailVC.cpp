/*
 * Shows the member's invited friends as a grid, fetched page by page from "myInviteeList".
 * loadView builds the collection view and hands it to the pager, and viewDidLoad starts the first
 * refresh, which reaches loadPage with a ticket. Each reply goes through the pager, which passes
 * the items to the closure that refills or extends dataArray_ and reloads the grid. The data
 * source methods then read dataArray_.
 */
#include "personal/InvitedFriendsDetailVC.h"

#include "common/widgets/AppColors.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "personal/InvitedFriendsCVC.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>

namespace {

constexpr double kTileSide = 100;
const QString kCellIdentifier = QStringLiteral("InvitedFriendsCVC");
// "rows" grows with the page: page 0 asks "0" / "5", page 1 "6" / "11", page 2 "12" / "17".
constexpr int kPageStep = 6;
constexpr int kRowsBeyondOffset = 5;

} // namespace

void InvitedFriendsDetailVC::loadView() {
    BaseViewController::loadView();
    auto layout = std::make_unique<ui::CollectionViewFlowLayout>();
    layout->itemSize = {kTileSide, kTileSide};
    collectionView_ = new ui::CollectionView(ui::Screen::mainScreen().bounds(), std::move(layout));
    collectionView_->registerClass<InvitedFriendsCVC>(kCellIdentifier);
    collectionView_->setBackgroundColor(AppColors::band);
    collectionView_->setDataSource(this);
    addFillingView(collectionView_);
    setupPager(collectionView_);
}

void InvitedFriendsDetailVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    beginRefreshing();
}

void InvitedFriendsDetailVC::loadPage(const ListPager::Ticket& ticket) {
    // The pager turns the ticket into this page's first row with a step of 6, so the ticket for
    // page 2 gives 12.
    const qint64 offset = ListPager::offset(ticket, kPageStep);
    PMHttpTool::send(this, PMHttpTool::Road::Quiet,
                     RequestParams::member(QStringLiteral("myInviteeList"))
                         .add(QStringLiteral("offset"), offset)
                         .add(QStringLiteral("rows"), offset + kRowsBeyondOffset),
                     pageOutcomes(ticket, [this, ticket](const ServerReply& reply) {
                         const auto routed =
                             pager().route(ticket, reply, [&](const QJsonArray& items) {
                                 // A replacing ticket empties the list first; otherwise the page
                                 // is appended after the rows already shown.
                                 if (ticket.replace)
                                     dataArray_.clear();
                                 for (const QJsonValue& item : items)
                                     dataArray_.append(MyInvitedFriends(item.toObject()));
                                 collectionView_->reloadData();
                             });
                         // When the pager reports that there are no more rows, the server's text
                         // is shown to the member.
                         if (routed == ListPager::Routed::NoMore)
                             showAlertMessage(reply.txt);
                     }));
}

int InvitedFriendsDetailVC::collectionViewNumberOfItemsInSection(ui::CollectionView*, int) {
    return int(dataArray_.size());
}

ui::CollectionViewCell*
InvitedFriendsDetailVC::collectionViewCellForItemAtIndexPath(ui::CollectionView* collectionView,
                                                             const ui::IndexPath& path) {
    auto* cell = static_cast<InvitedFriendsCVC*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kCellIdentifier, path));
    // QList::value gives a default record for an index outside the list, so a stale index yields
    // an empty tile instead of an out-of-range read.
    cell->setMyInvitedFriends(dataArray_.value(path.row));
    return cell;
}
