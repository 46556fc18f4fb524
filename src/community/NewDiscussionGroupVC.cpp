/*
 * Runs the group list screen. viewDidLoad builds the table with this controller as its source and
 * delegate, and every viewDidAppear sends the request again. The reply either fills DataArryM_ and
 * the table through showGroups, or swaps the table for the empty picture through showNoGroup.
 * viewWillAppear and viewWillDisappear frame the analytics page time. Taps on a card or its
 * buttons all go through getIntoNextViewControllerWithModel.
 */
#include "community/NewDiscussionGroupVC.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "community/OverViewForOneGroup.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/services/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>

namespace {
const QString kAnalyticsPage = QStringLiteral("DiscussionGroup");
// Each load sends one request from offset 0 for at most this many groups; this screen never asks
// for a further page.
constexpr int kRows = 100;
} // namespace

void NewDiscussionGroupVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The back item of the group's page.
    navigationItem()->setBackBarButtonItem(std::make_shared<ui::BarButtonItem>(
        QStringLiteral("返回"), ui::BarButtonItem::Style::Plain, std::function<void()>()));
    view()->setBackgroundColor(AppColors::band);
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // The height leaves out AppLook::barsHeight, the space the bars take above the view.
    tableView_ = new ui::TableView({0, 0, screen.width(), screen.height() - AppLook::barsHeight},
                                   ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(AppColors::listBackground);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->addSubview(tableView_);
}

void NewDiscussionGroupVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    svc::Analytics::shared().beginPage(kAnalyticsPage);
}

void NewDiscussionGroupVC::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Every appearance sends a new request, and showGroups clears the old rows first, so repeated
    // loads never duplicate cards.
    loadDataForDiscussionGroup();
}

void NewDiscussionGroupVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    svc::Analytics::shared().endPage(kAnalyticsPage);
}

void NewDiscussionGroupVC::loadDataForDiscussionGroup() {
    // Without a token nothing is sent, and the screen keeps whatever it last showed.
    if (!Config::token())
        return;
    PMHttpTool::send(this, PMHttpTool::Road::Overlay,
                     RequestParams::member(QStringLiteral("myLiveBbs"))
                         .add(QStringLiteral("offset"), 0)
                         .add(QStringLiteral("rows"), kRows),
                     {.success =
                          [this](const ServerReply& reply) {
                              // A screen whose views already went (its window closed) shows
                              // nothing.
                              if (!tableView_)
                                  return;
                              // Code 1 carries the group array in data and code 2 means no live
                              // group. Any other code alerts with the reply's refusal text,
                              // falling back to the given message.
                              if (reply.code == 1)
                                  showGroups(reply.data.toArray());
                              else if (reply.code == 2)
                                  showNoGroup();
                              else
                                  showAlertMessage(
                                      reply.refusalText(QStringLiteral("获取讨论组失败")));
                          },
                      .transportFailed = PMHttpTool::TransportFailed::Notice});
}

void NewDiscussionGroupVC::showGroups(const QJsonArray& data) {
    // The rows are rebuilt from scratch. Entries that are not JSON objects are skipped, so the row
    // count can be below the array's size.
    DataArryM_.clear();
    for (const QJsonValue& item : data) {
        if (!item.isObject())
            continue;
        DiscussionGroupCellFrame frame;
        frame.setDiscussionGroup(DiscussionGroup::modelWithDic(item.toObject()));
        DataArryM_.append(frame);
    }
    // Groups that arrive after an empty answer take the picture's place.
    if (noDiscussionGroupView_)
        noDiscussionGroupView_->removeFromSuperview();
    tableView_->setHidden(false);
    tableView_->reloadData();
}

void NewDiscussionGroupVC::showNoGroup() {
    // The table is hidden before the early return, so a repeated empty answer still hides a table
    // shown since. The picture is created once and reused.
    tableView_->setHidden(true);
    if (noDiscussionGroupView_)
        return;
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // Laid out over the whole screen, its top under the bars, so that its coordinates are the
    // screen's. The view clips what reaches past it, so the picture then takes the view's own
    // frame and shows its coordinates from where the bars end.
    auto* empty =
        new NoDiscussionGroupView({0, -AppLook::barsHeight, screen.width(), screen.height()});
    empty->setFrame(view()->bounds());
    empty->setBoundsOrigin({0, AppLook::barsHeight});
    noDiscussionGroupView_ = empty;
    view()->addSubview(empty);
    empty->startAnimation();
}

void NewDiscussionGroupVC::getIntoNextViewControllerWithModel(const DiscussionGroup& group,
                                                              int segmentIndex) {
    // A new page is made for each push. The group and the segment are set before it loads, because
    // its viewDidLoad reads the group id and the segment.
    auto page = std::make_shared<OverViewForOneGroup>();
    page->setDiscussionGroup(group);
    page->setSegmentIndex(segmentIndex);
    page->setTitle(group.subject);
    // Outside a navigation controller, nothing is pushed.
    if (auto* nav = navigationController())
        nav->pushViewController(page, true);
}

// Each card button opens the same page, differing only in the segment it starts on.
void NewDiscussionGroupVC::onClickedRelpyingBtn(const DiscussionGroup& group) {
    getIntoNextViewControllerWithModel(group, ThreeSegmentHeaderForGroup::ReplyingSegment);
}

void NewDiscussionGroupVC::onClickedRelpiedBtn(const DiscussionGroup& group) {
    getIntoNextViewControllerWithModel(group, ThreeSegmentHeaderForGroup::RepliedSegment);
}

void NewDiscussionGroupVC::onClickedAskingBtn(const DiscussionGroup& group) {
    getIntoNextViewControllerWithModel(group, ThreeSegmentHeaderForGroup::AskingSegment);
}

int NewDiscussionGroupVC::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return DataArryM_.count();
}

ui::TableViewCell* NewDiscussionGroupVC::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                        const ui::IndexPath& path) {
    // The frame and the delegate are set on every call, so the cell shows this row and reports its
    // button taps to this screen.
    DiscussionGroupCell* cell = DiscussionGroupCell::cellWithTableView(tableView);
    cell->setCellFrame(DataArryM_.at(path));
    cell->setDelegate(this);
    return cell;
}

double NewDiscussionGroupVC::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                              const ui::IndexPath& path) {
    // The height comes from the row's stored frame rather than a fixed table row height.
    return DataArryM_.height(path);
}

void NewDiscussionGroupVC::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                            const ui::IndexPath& path) {
    // Tapping the card itself opens the page on 待回复, like its reply button.
    getIntoNextViewControllerWithModel(DataArryM_.at(path).discussionGroup(),
                                       ThreeSegmentHeaderForGroup::ReplyingSegment);
}
