#include "rewards/AccountViewController.h"

#include "common/AppLook.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/ui/Screen.h"
#include "rewards/RewardsDetailCell.h"
#include "rewards/TextNotice.h"

#include <QJsonArray>

AccountViewController::AccountViewController() = default;
AccountViewController::~AccountViewController() = default;

void AccountViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    tableView_ = new ui::TableView({0, 0, screen.width(), screen.height() - AppLook::barsHeight},
                                   ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
    pager_ = std::make_unique<ListPager>(
        tableView_, [this](const ListPager::Ticket& ticket) { loadData(ticket); });
    pager_->attach();
    pager_->beginRefreshing();
}

void AccountViewController::headerRefresh() {
    pager_->headerRefresh();
}

void AccountViewController::footerRefresh() {
    pager_->footerRefresh();
}

void AccountViewController::loadData(const ListPager::Ticket& ticket) {
    if (!Config::token()) {
        // Nothing is asked for without a token: the member logs in first.
        pager_->failed(ticket);
        presenLoginViewController();
        return;
    }
    const RequestParams params =
        RequestParams::member(QStringLiteral("myReward"))
            .add(QStringLiteral("offset"), ListPager::offset(ticket, PageRows))
            .add(QStringLiteral("rows"), PageRows);
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay, params,
        {.success = [this, ticket](const ServerReply& reply) { takeReply(ticket, reply); },
         .onLoginLost = [this, ticket](const ServerReply&) { pager_->failed(ticket); },
         .onTransportFailed = [this, ticket](const ns::HttpError&) { pager_->failed(ticket); }});
}

void AccountViewController::takeReply(const ListPager::Ticket& ticket, const ServerReply& reply) {
    if (!pager_->isCurrent(ticket)) {
        pager_->failed(ticket);
        return;
    }
    if (reply.code == 1) {
        if (ticket.replace)
            dataArray_.clear();
        const double width = tableView_->frame().width();
        for (const QJsonValue& item : reply.data.toArray()) {
            if (!item.isObject())
                continue;
            GoldIconDetailCellFrame frame;
            frame.setMyreward(MyRewardModel::modelWithDic(item.toObject()), width);
            dataArray_.push_back(frame);
        }
        tableView_->reloadData();
        pager_->loaded(ticket);
    } else if (reply.code == 2) {
        pager_->noMore(ticket);
        TextNotice::show(view(), QStringLiteral("没有更多记录"));
    } else {
        pager_->failed(ticket);
    }
}

int AccountViewController::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return int(dataArray_.size());
}

ui::TableViewCell*
AccountViewController::tableViewCellForRowAtIndexPath(ui::TableView* table,
                                                      const ui::IndexPath& path) {
    RewardsDetailCell* cell = RewardsDetailCell::cellWithTableView(table);
    cell->setDetailCellFrame(dataArray_[std::size_t(path.row)]);
    return cell;
}

double AccountViewController::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                               const ui::IndexPath& path) {
    return dataArray_[std::size_t(path.row)].cellHeight();
}
