/*
 * Shows the member's gold-coin records as a paged table. viewDidLoad builds the table and starts
 * the first refresh. The pager then calls loadPage for each page it wants, and takeReply gives the
 * server's answer back to the pager. The items of each reply become row frames measured at the
 * table's width, and the data-source methods read those frames by index path for both cell content
 * and row height.
 */
#include "rewards/AccountViewController.h"

#include "common/widgets/AppLook.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/ui/Screen.h"
#include "rewards/RewardsDetailCell.h"

#include <QJsonArray>

void AccountViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // The table stops AppLook::barsHeight short of the screen's full height.
    tableView_ = new ui::TableView({0, 0, screen.width(), screen.height() - AppLook::barsHeight},
                                   ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    setupPager(tableView_);
    // Called after setupPager, so the first refresh finds the pager already set up on this table.
    beginRefreshing();
}

void AccountViewController::loadPage(const ListPager::Ticket& ticket) {
    if (!Config::token()) {
        // Nothing is asked for without a token: the member logs in first.
        pager().failed(ticket);
        presenLoginViewController();
        return;
    }
    // Asks for PageRows (10) records, starting at the offset ListPager derives from the ticket and
    // that page size.
    const RequestParams params =
        RequestParams::member(QStringLiteral("myReward"))
            .add(QStringLiteral("offset"), ListPager::offset(ticket, PageRows))
            .add(QStringLiteral("rows"), PageRows);
    // pageOutcomes is given the same ticket, and its success path calls takeReply with that
    // ticket, so the reply is matched to the page that asked for it.
    PMHttpTool::send(this, PMHttpTool::Road::Overlay, params,
                     pageOutcomes(ticket, [this, ticket](const ServerReply& reply) {
                         takeReply(ticket, reply);
                     }));
}

void AccountViewController::takeReply(const ListPager::Ticket& ticket, const ServerReply& reply) {
    ListPager::RouteOptions options;
    options.noMoreNotice = QStringLiteral("没有更多记录");
    options.noticeView = view();
    // route decides what the reply means for this page. For items it runs the lambda; the options
    // supply the notice text and the view it appears in when no more records come.
    const auto routed = pager().route(
        ticket, reply,
        [&](const QJsonArray& items) {
            // The width is read once, so every row of this page is measured against the same
            // value.
            const double width = tableView_->frame().width();
            // The ticket's replace flag is passed on to take, with each item turned into a frame
            // measured at that width.
            dataArray_.take(items, ticket.replace, [width](const QJsonObject& item) {
                GoldIconDetailCellFrame frame;
                frame.setMyreward(MyRewardModel::modelWithDic(item), width);
                return frame;
            });
            tableView_->reloadData();
        },
        options);
    // Only a reply routed as Other raises an alert; refusalText falls back to the fixed message.
    if (routed == ListPager::Routed::Other)
        showAlertMessage(reply.refusalText(QStringLiteral("获取金币明细失败")));
}

int AccountViewController::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return dataArray_.count();
}

ui::TableViewCell*
AccountViewController::tableViewCellForRowAtIndexPath(ui::TableView* table,
                                                      const ui::IndexPath& path) {
    RewardsDetailCell* cell = RewardsDetailCell::cellWithTableView(table);
    // The cell takes the frame already computed for its row, so nothing is measured again here.
    cell->setDetailCellFrame(dataArray_.at(path));
    return cell;
}

double AccountViewController::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                               const ui::IndexPath& path) {
    // Heights come from the same stored frames, so a row's height matches the layout its cell
    // draws.
    return dataArray_.height(path);
}
