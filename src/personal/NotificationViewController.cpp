/*
 * Lists the locally stored notifications, newest first, in a plain table with one precomputed cell
 * frame per record. viewDidLoad loads the first page before the table exists, so the table's first
 * reloadData already has rows. Pull-down asks the store for rows newer than the top row and puts
 * them in front. dataArray_ alone answers the row count, the cells and the heights, and a delete
 * shrinks it before the table row goes. An empty list hides the table and shows an image with a
 * line of text in its place.
 */
#include "personal/NotificationViewController.h"

#include "common/records/PMNotificationTool.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/services/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

const QString kAnalyticsPage = QStringLiteral("Notification");
const QString kNothingToShow = QStringLiteral("没有通知记录");

// Runs setPmNoti at its default width, so every rectangle and the row height are computed once
// here and the height callback only reads them.
NotificationCellFrame frameFor(const PMNotification& record) {
    NotificationCellFrame frame;
    frame.setPmNoti(record);
    return frame;
}

} // namespace

void NotificationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Runs before tableView_ is created, so loadFirstData must only fill dataArray_ and never
    // touch the table.
    loadFirstData();

    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    view()->setBackgroundColor(AppColors::listBackground);
    // The table ends AppLook::barsHeight short of the screen's bottom so that no row sits under
    // the bars.
    tableView_ = new ui::TableView({0, 0, screen.width(), screen.height() - AppLook::barsHeight},
                                   ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(AppColors::listBackground);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAllowsSelection(false);
    view()->addSubview(tableView_);
    kit::RefreshHeader::addToScrollView(tableView_, [this] { headerRefresh(); });

    tableView_->reloadData();
    if (dataArray_.isEmpty())
        nothingToShowWithString(kNothingToShow);
}

void NotificationViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    svc::Analytics::shared().beginPage(kAnalyticsPage);
}

void NotificationViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    svc::Analytics::shared().endPage(kAnalyticsPage);
}

void NotificationViewController::loadFirstData() {
    PMNotiParameters parameters;
    parameters.direction = QStringLiteral("first");
    // Clearing first makes a second call replace the list rather than append a duplicate page.
    dataArray_.clear();
    // The store answers in ascending row order; the newest row is shown first.
    const QList<PMNotification> rows = PMNotificationTool::pmNotificationWithParameters(parameters);
    // Walking backwards reverses the order: store rows [r1, r2, r3] become dataArray_ [r3, r2,
    // r1].
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        dataArray_.append(frameFor(*it));
}

void NotificationViewController::headerRefresh() {
    PMNotiParameters parameters;
    parameters.direction = QStringLiteral("down");
    // The newest shown row's idInDB anchors the "down" query; with no rows the parameter keeps its
    // default.
    if (!dataArray_.isEmpty())
        parameters.idInDB = dataArray_.first().pmNoti().idInDB;
    // Each row is prepended in turn, so with rows given in the same ascending order, [r4, r5] in
    // front of [r3, …] yields [r5, r4, r3, …].
    for (const PMNotification& record :
         PMNotificationTool::pmNotificationWithParameters(parameters))
        dataArray_.prepend(frameFor(record));
    tableView_->reloadData();
    if (dataArray_.isEmpty())
        nothingToShowWithString(kNothingToShow);
    // Ends the pull-down spinner whether or not any rows arrived.
    if (auto* header = kit::RefreshHeader::headerOf(tableView_))
        header->endRefreshing();
}

void NotificationViewController::deleteResult(NotificationCell* cell) {
    if (!cell)
        return;
    const auto path = tableView_->indexPathForCell(cell);
    // A cell that the table no longer places, or a row outside dataArray_, is ignored.
    if (!path || path->row < 0 || path->row >= dataArray_.size())
        return;
    // The record is removed before the table row, so the row count reported to the table already
    // matches it after the deletion.
    dataArray_.removeAt(path->row);
    tableView_->deleteRowsAtIndexPaths({*path}, ui::TableViewRowAnimation::Right);
}

void NotificationViewController::nothingToShowWithString(const QString& text) {
    tableView_->setHidden(true);
    view()->setBackgroundColor(AppColors::band);
    const double w = ui::Screen::mainScreen().bounds().width();
    // The image and label are built only on the first call; later calls only set the text and
    // unhide them.
    if (!nothingToShow_) {
        nothingToShow_ = new ui::ImageView(ui::Rect{0, 100, 100, 100});
        nothingToShow_->setImage(ui::Image::imageNamed(QStringLiteral("nothingToShow")));
        // Centres the image horizontally and keeps its y of 100.
        nothingToShow_->setCenter({w / 2, nothingToShow_->frame().midY()});
        view()->addSubview(nothingToShow_);
    }
    if (!nothingToShowLabel_) {
        // Places the label 5 points below the image, at y = 100 + 100 + 5 = 205.
        nothingToShowLabel_ = new ui::Label({0, nothingToShow_->frame().maxY() + 5, 200, 40});
        nothingToShowLabel_->setTextAlignment(ui::TextAlignment::Center);
        nothingToShowLabel_->setFont(ui::Font::boldSystemFontOfSize(13));
        nothingToShowLabel_->setCenter({w / 2, nothingToShowLabel_->frame().midY()});
        view()->addSubview(nothingToShowLabel_);
    }
    nothingToShowLabel_->setText(text);
    nothingToShow_->setHidden(false);
    nothingToShowLabel_->setHidden(false);
}

int NotificationViewController::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return int(dataArray_.size());
}

ui::TableViewCell*
NotificationViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                           const ui::IndexPath& path) {
    auto* cell = NotificationCell::cellWithTableView(tableView);
    cell->setCellFrame(dataArray_.at(path.row));
    cell->setDelegate(this);
    return cell;
}

double NotificationViewController::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                                    const ui::IndexPath& path) {
    return dataArray_.at(path.row).cellHeight();
}
