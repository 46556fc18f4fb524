/*
 * Shows the member's activity history in a full-screen table backed by historyActivities_.
 * viewDidLoad starts the single request. Its success handler does one of three things: replaces
 * the list and reloads the table, switches to the empty-state picture when the server reports
 * none, or shows an alert. The settled handler removes the progress indicator every time. The
 * data-source methods read the list directly, one cell per record.
 */
#include "home/HistoryActivityVC.h"

#include "common/widgets/AppColors.h"
#include "home/HistoryActivityCell.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>

void HistoryActivityVC::loadView() {
    BaseViewController::loadView();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    tableView_ = new ui::TableView({0, 0, screen.width(), screen.height()});
    // The view ends above the screen's bottom under an opaque bar: the table ends with it.
    tableView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth |
                                    ui::AutoresizingMask::FlexibleHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setRowHeight(HistoryActivityCell::RowHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(AppColors::listBackground);
    view()->addSubview(tableView_);
}

void HistoryActivityVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    loadHistoryData();
}

void HistoryActivityVC::loadHistoryData() {
    // Without a token nothing is requested and no indicator is shown, so the table stays empty.
    if (!Config::token())
        return;
    kit::ProgressHUD::showHUDAddedTo(tableView_, true);
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay,
        RequestParams::member(QStringLiteral("myHistoryActivitys"))
            .add("offset", "0")
            .add("rows", "10"),
        {.success =
             [this](const ServerReply& reply) {
                 // The table is a guarded pointer. If it was destroyed before the reply arrives,
                 // the reply is dropped.
                 if (!tableView_)
                     return;
                 if (reply.code == 1) {
                     // Code 1 replaces the list rather than appending to it, one record per array
                     // element. Data that is not an array yields an empty list.
                     historyActivities_.clear();
                     for (const QJsonValue& item : reply.data.toArray())
                         historyActivities_.push_back(
                             PMHistoryActivity::pmHistoryActivityWithDic(item.toObject()));
                     if (!historyActivities_.empty())
                         tableView_->reloadData();
                 } else if (reply.code == 2) {
                     // Code 2 means there is no history, so the table is hidden and the picture
                     // and text are shown instead.
                     nothingToShowWithString(QStringLiteral("没有历史活动"));
                 } else {
                     // Any other code shows the reply's refusal text, with this text passed as the
                     // fallback.
                     showAlertMessage(reply.refusalText(QStringLiteral("获取历史活动失败")));
                 }
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice,
         .settled = [this] { hideIndicator(); }});
}

void HistoryActivityVC::hideIndicator() {
    kit::ProgressHUD::hideHUDForView(tableView_, true);
}

void HistoryActivityVC::nothingToShowWithString(const QString& text) {
    tableView_->setHidden(true);
    view()->setBackgroundColor(AppColors::band);
    const double w = ui::Screen::mainScreen().bounds().width();
    // The picture and label are made once and then reused. Later calls only hide the table again
    // and replace the text.
    if (!nothingToShow_) {
        nothingToShow_ = new ui::ImageView({0, 100, 100, 100});
        nothingToShow_->setImage(ui::Image::imageNamed(QStringLiteral("nothingToShow")));
        nothingToShow_->setCenter({w / 2, nothingToShow_->center().y});
        view()->addSubview(nothingToShow_);
    }
    if (!nothingToShowLabel_) {
        // The picture spans y 100 to 200, so the label, 5 pt below it, starts at 205.
        nothingToShowLabel_ = new ui::Label({0, nothingToShow_->frame().maxY() + 5, 200, 40});
        nothingToShowLabel_->setTextAlignment(ui::TextAlignment::Center);
        nothingToShowLabel_->setFont(ui::Font::boldSystemFontOfSize(13));
        nothingToShowLabel_->setCenter({w / 2, nothingToShowLabel_->center().y});
        view()->addSubview(nothingToShowLabel_);
    }
    nothingToShowLabel_->setText(text);
}

int HistoryActivityVC::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return int(historyActivities_.size());
}

ui::TableViewCell* HistoryActivityVC::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                     const ui::IndexPath& path) {
    HistoryActivityCell* cell = HistoryActivityCell::cellWithTableView(tableView);
    // at() checks the row against the list's size.
    cell->setHistoryActivity(historyActivities_.at(std::size_t(path.row)));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}
