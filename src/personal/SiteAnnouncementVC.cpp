/*
 * Shows the announcements as a paged list. loadPage asks "getNews" for one page per ticket and the
 * pager routes the reply. The items become notification cell frames in dataArray_, which supply
 * both the cells and their heights. A tap pushes AnnounceMentDetailVC with that announcement's
 * info and title, and page views are reported to analytics between appearing and disappearing.
 */
#include "personal/SiteAnnouncementVC.h"

#include "common/widgets/AppLook.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "personal/AnnounceMentDetailVC.h"
#include "personal/NotificationCell.h"
#include "personal/PMAnnouncement.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>

namespace {

// The page size, sent as "rows" and used with the ticket to work out the offset.
constexpr int kRows = 10;
const QString kAnalyticsPage = QStringLiteral("Notification");

} // namespace

void SiteAnnouncementVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    view()->setBackgroundColor(AppColors::listBackground);
    // The table stops above the bars: its height is the screen's less AppLook::barsHeight.
    tableView_ = new ui::TableView({0, 0, screen.width(), screen.height() - AppLook::barsHeight},
                                   ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(AppColors::listBackground);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);
    // The pager is set up on the table before the first refresh starts.
    setupPager(tableView_);
    beginRefreshing();
}

void SiteAnnouncementVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Paired with endPage in viewWillDisappear, so each appearance counts as one page view.
    svc::Analytics::shared().beginPage(kAnalyticsPage);
}

void SiteAnnouncementVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    svc::Analytics::shared().endPage(kAnalyticsPage);
}

void SiteAnnouncementVC::loadPage(const ListPager::Ticket& ticket) {
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay,
        RequestParams::member(QStringLiteral("getNews"))
            .add(QStringLiteral("offset"), ListPager::offset(ticket, kRows))
            .add(QStringLiteral("rows"), kRows),
        pageOutcomes(ticket, [this, ticket](const ServerReply& reply) {
            // route hands the page's items to the lambda; a reply it classes as Other is reported
            // below with its refusal text.
            const auto routed = pager().route(ticket, reply, [&](const QJsonArray& items) {
                // ticket.replace decides whether the items replace the rows or are added to them.
                // Each item is read as a PMAnnouncement and turned into a notification frame.
                dataArray_.take(items, ticket.replace, [](const QJsonObject& item) {
                    NotificationCellFrame frame;
                    frame.setPmNoti(PMAnnouncement(item).toNotification());
                    return frame;
                });
                tableView_->reloadData();
            });
            if (routed == ListPager::Routed::Other)
                showAlertMessage(reply.refusalText(QStringLiteral("获取公告失败")));
        }));
}

int SiteAnnouncementVC::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return dataArray_.count();
}

ui::TableViewCell* SiteAnnouncementVC::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                      const ui::IndexPath& path) {
    auto* cell = NotificationCell::cellWithTableView(tableView);
    cell->setCellFrame(dataArray_.at(path));
    // Announcement rows take no cell delegate, and a reused cell loses any it had.
    cell->setDelegate(nullptr);
    return cell;
}

double SiteAnnouncementVC::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                            const ui::IndexPath& path) {
    return dataArray_.height(path);
}

void SiteAnnouncementVC::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                          const ui::IndexPath& path) {
    // A tap on a row the list no longer holds does nothing.
    if (!dataArray_.has(path.row))
        return;
    const PMNotification& record = dataArray_.at(path).pmNoti();
    auto detail = std::make_shared<AnnounceMentDetailVC>();
    detail->setInfo(record.info);
    detail->setTitle(record.title);
    if (auto* nav = navigationController())
        nav->pushViewController(detail, true);
}
