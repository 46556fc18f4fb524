/*
 * Drives the activity screen. loadAcitieData fetches the live activities, and showActivities
 * builds one header page per activity in a paged strip and requests the first one's tasks.
 * Scrolling the strip switches currentActivity_ and re-fetches tasks into activityTask_, which
 * feeds the table. Selecting an open task sets currentTask_ and raises the panel in the navigation
 * controller's view, whose picker, scanner and text answers all end in postdoTaskWithTaskId; media
 * go there through ActivityTaskUpload under mediaTap_. Keyboard observers and the analytics page
 * live only between viewWillAppear and viewWillDisappear.
 */
#include "home/ActivityViewController.h"

#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppLook.h"
#include "common/widgets/HUDNotice.h"
#include "common/widgets/XJBarButtonItem.h"
#include "home/ActivityTaskUpload.h"
#include "home/HistoryActivityVC.h"
#include "home/NOActivityView.h"
#include "home/NewActivityCell.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/Analytics.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>
#include <utility>

namespace {

const QString kAnalyticsPage = QStringLiteral("Activity");
constexpr double kTableTop = 124;

ui::Size screenSize() {
    return ui::Screen::mainScreen().bounds().size;
}

} // namespace

// QPointer::data() is null when the panel was already destroyed, and deleting null does nothing.
ActivityViewController::~ActivityViewController() {
    // The panel lies in the navigation controller's view, which outlives this screen.
    delete doTaskView_.data();
}

// Building the screen.

void ActivityViewController::loadView() {
    BaseViewController::loadView();
    const double w = screenSize().width;
    view()->setBackgroundColor(AppColors::listBackground);
    headerScrollView_ = new ui::ScrollView({0, 0, w, PageHeight});
    headerScrollView_->setBackgroundColor(ui::Color::whiteColor());
    // The strip and the table stay hidden until showActivities receives at least one activity.
    headerScrollView_->setHidden(true);
    view()->addSubview(headerScrollView_);
    tableView_ = new ui::TableView({0, kTableTop, w, view()->frame().height() - kTableTop});
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(AppColors::listBackground);
    tableView_->setHidden(true);
    view()->addSubview(tableView_);
    navigationItem()->setRightBarButtonItem(std::make_shared<XJBarButtonItem>(
        QStringLiteral("历史记录"), ui::BarButtonItem::Style::Plain,
        [this] { onClickedHistoryActivity(); }));
}

void ActivityViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    loadAcitieData();
    const ui::Size screen = screenSize();
    // Parked just below the screen (y equals the screen height); it is only added to a view when a
    // task is first selected.
    doTaskView_ = new TodoTaskView({0, screen.height, screen.width, screen.height});
    doTaskView_->setDelegate(this);
}

void ActivityViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    auto& center = ns::NotificationCenter::defaultCenter();
    center.addObserver(
        this, kit::Keyboard::WillShowNotification, [this](const ns::Notification& n) {
            // Only the keyboard frame's height is used; the panel's views are moved by exactly
            // that amount.
            keyboardWillShow(n.userInfo.value(QStringLiteral("frame")).toRectF().height());
        });
    center.addObserver(
        this, kit::Keyboard::WillHideNotification, [this](const ns::Notification& n) {
            keyboardWillHide(n.userInfo.value(QStringLiteral("frame")).toRectF().height());
        });
    svc::Analytics::shared().beginPage(kAnalyticsPage);
}

void ActivityViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    headerScrollView_->setShowsHorizontalScrollIndicator(false);
    headerScrollView_->setShowsVerticalScrollIndicator(false);
    // Paging makes each stop land on a multiple of the strip's width, which scrollViewDidScroll
    // divides by to find the page.
    headerScrollView_->setPagingEnabled(true);
    // The delegate is set only here, so strip scrolls before the first appearance reach no
    // handler.
    headerScrollView_->setDelegate(this);
}

void ActivityViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    auto& center = ns::NotificationCenter::defaultCenter();
    center.removeObserver(this, kit::Keyboard::WillShowNotification);
    center.removeObserver(this, kit::Keyboard::WillHideNotification);
    svc::Analytics::shared().endPage(kAnalyticsPage);
}

std::vector<ActivityHeaderView*> ActivityViewController::headerPages() const {
    std::vector<ActivityHeaderView*> pages;
    // Any subview that is not an ActivityHeaderView is skipped by the cast.
    for (ui::View* view : headerScrollView_->subviews())
        if (auto* page = qobject_cast<ActivityHeaderView*>(view))
            pages.push_back(page);
    return pages;
}

// The activities and their tasks.

void ActivityViewController::loadAcitieData() {
    // Without a stored token nothing is requested and both views stay hidden.
    if (!Config::token())
        return;
    PMHttpTool::send(this, PMHttpTool::Road::Overlay,
                     RequestParams::member(QStringLiteral("myLiveActivitys"))
                         .add("offset", "0")
                         .add("rows", "10"),
                     {.success =
                          [this](const ServerReply& reply) {
                              // A screen whose views already went (its window closed) shows
                              // nothing.
                              if (!tableView_)
                                  return;
                              // Code 1 carries the activity array and code 2 means there are none;
                              // any other code shows the reply's refusal text with the given
                              // fallback.
                              if (reply.code == 1)
                                  showActivities(reply.data);
                              else if (reply.code == 2)
                                  nothingToShow();
                              else
                                  showAlertMessage(
                                      reply.refusalText(QStringLiteral("获取活动失败")));
                          },
                      .transportFailed = PMHttpTool::TransportFailed::Notice});
}

void ActivityViewController::showActivities(const QJsonValue& data) {
    // The old list is cleared first, so an empty array leaves no activities and returns before the
    // strip or table is shown or rebuilt.
    activeActivities_.clear();
    for (const QJsonValue& item : data.toArray())
        activeActivities_.push_back(PMActivityHeaderM::pmActivityHeaderMWithDic(item.toObject()));
    if (activeActivities_.empty())
        return;
    const double w = screenSize().width;
    headerScrollView_->setHidden(false);
    tableView_->setHidden(false);
    tableView_->setFrame({0, kTableTop, w, view()->frame().height() - kTableTop});
    // The first activity becomes current and its tasks are requested before the pages are rebuilt.
    currentActivity_ = activeActivities_.front();
    getActivityTasksWithActivityId(currentActivity_.aid);
    // Old pages go first, so a second reply does not stack new pages over the previous ones.
    for (ActivityHeaderView* old : headerPages())
        old->removeFromSuperview();
    const int count = int(activeActivities_.size());
    for (int i = 0; i < count; ++i) {
        auto* page = new ActivityHeaderView;
        // With three activities page 0 hides its left arrow and page 2 its right; a single
        // activity hides both.
        page->slideToLeftBtn()->setHidden(i == 0);
        page->slideToRight()->setHidden(i == count - 1);
        page->setActivityHeaderM(activeActivities_[std::size_t(i)]);
        // Page i starts at x = i * w: with w = 375 and three activities the pages sit at 0, 375
        // and 750, and the content width is 1125.
        page->setFrame({i * w, 0, w, PageHeight});
        page->setDelegate(this);
        headerScrollView_->addSubview(page);
    }
    // Reset so scrollViewDidScroll treats page 0 as already loaded and does not request its tasks
    // a second time.
    currentActivityIndex_ = 0;
    headerScrollView_->setContentSize({w * count, 0});
}

void ActivityViewController::getActivityTasksWithActivityId(const QString& aid) {
    if (!Config::token())
        return;
    PMHttpTool::send(
        this, PMHttpTool::Road::Quiet,
        RequestParams::member(QStringLiteral("getActivityTasks"))
            .add("activityId", aid)
            .add("offset", "0")
            .add("rows", "10"),
        {.success =
             [this, aid](const ServerReply& reply) {
                 // The tasks of a page the member has left would show under another activity.
                 if (aid != currentActivity_.aid || !tableView_)
                     return;
                 // Code 2 empties the list and tells the member there is nothing; any other code
                 // leaves the current list as it was.
                 if (reply.code == 1) {
                     activityTask_.clear();
                     for (const QJsonValue& item : reply.data.toArray()) {
                         // The list then serves both the cell's frame and the row height to the
                         // table.
                         NewActivityCellFrame row;
                         row.setTask(PMActivityTask::pmActivityTaskWithDic(item.toObject()));
                         activityTask_.append(row);
                     }
                     tableView_->reloadData();
                 } else if (reply.code == 2) {
                     activityTask_.clear();
                     tableView_->reloadData();
                     (new ui::AlertView(QStringLiteral("提示信息"), QStringLiteral("暂时没有问卷"),
                                        nullptr, QStringLiteral("OK")))
                         ->show();
                 }
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice});
}

void ActivityViewController::nothingToShow() {
    tableView_->setHidden(true);
    headerScrollView_->setHidden(true);
    view()->setBackgroundColor(ui::Color::whiteColor());
    const ui::Size screen = screenSize();
    // Each call adds a new empty view, placed barsHeight above the view's top.
    noActivityView_ = new NOActivityView({0, -AppLook::barsHeight, screen.width, screen.height});
    view()->addSubview(noActivityView_);
    noActivityView_->startAnimation();
}

// Paging through the activities.

void ActivityViewController::scrollViewDidScroll(ui::ScrollView* scrollView) {
    if (scrollView != headerScrollView_)
        return;
    ui::Point offset = scrollView->contentOffset();
    // The strip moves sideways only.
    if (offset.y != 0) {
        offset.y = 0;
        scrollView->setContentOffset(offset);
    }
    const double w = screenSize().width;
    // The division truncates: with w = 375 an offset of 700 gives page 1, and 374 is still page 0
    // while moving right.
    const int index = int(offset.x / w);
    // Repeated events within one page and indexes outside the list change nothing, so tasks are
    // requested once per page reached.
    if (index == currentActivityIndex_ || index < 0 || index >= int(activeActivities_.size()))
        return;
    currentActivity_ = activeActivities_[std::size_t(index)];
    getActivityTasksWithActivityId(currentActivity_.aid);
    currentActivityIndex_ = index;
}

void ActivityViewController::onClickedSlideToLeft() {
    const ui::Point offset = headerScrollView_->contentOffset();
    // The animated move reaches scrollViewDidScroll, which loads the new page's tasks; the first
    // page hides this arrow.
    headerScrollView_->setContentOffset({offset.x - screenSize().width, 0}, true);
}

void ActivityViewController::onClickedSlideToRight() {
    const ui::Point offset = headerScrollView_->contentOffset();
    headerScrollView_->setContentOffset({offset.x + screenSize().width, 0}, true);
}

void ActivityViewController::onClickedSlideToDetail() {
    auto* nav = navigationController();
    if (!nav)
        return;
    auto detail = ScreenRoutes::announcementDetail(currentActivity_.info);
    detail->setTitle(currentActivity_.subject);
    nav->pushViewController(detail, true);
}

void ActivityViewController::onClickedHistoryActivity() {
    if (auto* nav = navigationController())
        nav->pushViewController(std::make_shared<HistoryActivityVC>(), true);
}

// The table.

int ActivityViewController::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    return activityTask_.count();
}

ui::TableViewCell*
ActivityViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                       const ui::IndexPath& path) {
    NewActivityCell* cell = NewActivityCell::cellWithTableView(tableView);
    cell->setCellFrame(activityTask_.at(path));
    return cell;
}

double ActivityViewController::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                                const ui::IndexPath& path) {
    return activityTask_.height(path);
}

void ActivityViewController::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                              const ui::IndexPath& path) {
    const PMActivityTask& task = activityTask_.at(path).task();
    // Ended and not-begun tasks only show a notice and open nothing, leaving currentTask_
    // unchanged.
    if (task.expired == PMActivityTask::Ended) {
        HUDNotice::showSuccess(QStringLiteral("该任务已经结束"));
        return;
    }
    if (task.expired == PMActivityTask::NotBegun) {
        HUDNotice::showSuccess(QStringLiteral("该任务还未开始"));
        return;
    }
    if (!task.opensPanel())
        return;
    ToTaskViewFrame frame;
    frame.setTask(task);
    // Set before the panel shows, because the scanner and the picker later submit for this task
    // id.
    currentTask_ = task;
    // Over the navigation bar too: the panel lies in front in the navigation controller's view.
    if (auto* nav = navigationController()) {
        // Added once to the navigation controller's view and afterwards only brought to front;
        // without a navigation controller the panel is filled and shown wherever it already lies.
        if (doTaskView_->superview() != nav->view())
            nav->view()->addSubview(doTaskView_);
        nav->view()->bringSubviewToFront(doTaskView_);
    }
    doTaskView_->setTodoTaskViewFrame(frame);
    doTaskView_->showPanel();
}

// The panel.

void ActivityViewController::downViewDownDown() {
    // doTaskView_ is a QPointer, so once the panel is gone this does nothing.
    if (doTaskView_)
        doTaskView_->onClickedCancel();
}

void ActivityViewController::keyboardWillShow(double keyboardHeight) {
    if (!doTaskView_ || !doTaskView_->isShown())
        return;
    const double h = screenSize().height;
    ui::View* text = doTaskView_->middleViewForText();
    ui::View* card = doTaskView_->topView();
    const ui::Rect t = text->frame();
    const ui::Rect c = card->frame();
    // With screen height 812, keyboard 300 and text height 50, the text goes to y = 462 and the
    // card to 462 minus its own height, stacked right above the keyboard.
    text->setFrame({t.x(), h - keyboardHeight - t.height(), t.width(), t.height()});
    card->setFrame({c.x(), h - keyboardHeight - t.height() - c.height(), c.width(), c.height()});
}

void ActivityViewController::keyboardWillHide(double keyboardHeight) {
    if (!doTaskView_ || !doTaskView_->isShown())
        return;
    for (ui::View* moved : {doTaskView_->middleViewForText(), doTaskView_->topView()}) {
        const ui::Rect f = moved->frame();
        // Both views move down by the reported height, so the lift is undone exactly when the show
        // and hide heights match.
        moved->setFrame({f.x(), f.y() + keyboardHeight, f.width(), f.height()});
    }
}

void ActivityViewController::presentPicker(kit::MediaSourceType source, bool movie) {
    // The panel closes first, even when the tap then opens nothing.
    downViewDownDown();
    // One photo or video at a time: a tap while one is under way opens nothing.
    if (mediaTap_.busy())
        return;
    // A camera that is not there opens nothing: the member is told so.
    if (source == kit::MediaSourceType::Camera &&
        !NonRotateImagePickerController::isSourceTypeAvailable(source)) {
        showAlertMessage(QStringLiteral("没有可用的相机"));
        return;
    }
    auto picker = std::make_shared<NonRotateImagePickerController>();
    picker->setSourceType(source);
    if (movie) {
        picker->setMediaTypes({kit::MediaType::Movie});
        picker->setVideoQuality(kit::VideoQuality::Medium);
        // The picker's own cap matches LongestVideoSeconds, and ActivityTaskUpload checks the read
        // length against it again.
        picker->setVideoMaximumDuration(ActivityTaskUpload::LongestVideoSeconds);
    } else {
        picker->setAllowsEditing(true);
    }
    picker->setDelegate(this);
    // The guard spans the chain from the pick on; a cancelled pick ends it there.
    picked_ = PMHttpTool::offRoad({this, mediaTap_},
                                  [this](const kit::PickedMedia* picked, bool fromCamera) {
                                      // A null pick (cancel) just ends the guard, while a real one
                                      // starts the upload.
                                      if (picked)
                                          uploadPicked(*picked, fromCamera);
                                  });
    presentViewController(picker, true);
}

void ActivityViewController::takePictureFromCamera() {
    presentPicker(kit::MediaSourceType::Camera, false);
}

void ActivityViewController::takePictureFromLibrary() {
    presentPicker(kit::MediaSourceType::PhotoLibrary, false);
}

void ActivityViewController::takeVedioFromCamera() {
    presentPicker(kit::MediaSourceType::Camera, true);
}

void ActivityViewController::takeVedioFromLibrary() {
    presentPicker(kit::MediaSourceType::SavedPhotosAlbum, true);
}

void ActivityViewController::takeZbarCodeFromCamera() {
    downViewDownDown();
    auto* nav = navigationController();
    if (!nav)
        return;
    auto scanner = std::make_shared<QRCodeScanVC>();
    scanner->setDelegate(this);
    scanner->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(scanner, true);
}

void ActivityViewController::scanerDidfinishGetCode(const QString& code) {
    // The code is sent for the task last selected, and the scanner is popped as soon as the
    // request is sent, not after its reply.
    postdoTaskWithTaskId(currentTask_.tid, code);
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ActivityViewController::onClickedTodoTaskBtnWithText(const PMActivityTask& task,
                                                          const QString& text) {
    // One text submission at a time: a second tap waits for the first one's outcome.
    if (submitTap_.busy())
        return;
    currentTask_ = task;
    // Empty text sends nothing, though currentTask_ has already been replaced.
    if (!text.isEmpty())
        postdoTaskWithTaskId(task.tid, text, &submitTap_);
}

// Media.

void ActivityViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    NonRotateImagePickerController* picker, const kit::PickedMedia& info) {
    // std::exchange clears picked_ before the call, so a second delegate call finds nothing and
    // the guard is told only once.
    if (auto told = std::exchange(picked_, {}))
        told(&info, picker->sourceType() == kit::MediaSourceType::Camera);
    dismissViewControllerAnimated(true);
}

void ActivityViewController::imagePickerControllerDidCancel(
    NonRotateImagePickerController* picker) {
    if (auto told = std::exchange(picked_, {}))
        told(nullptr, false);
    picker->dismissViewControllerAnimated(true);
}

void ActivityViewController::uploadPicked(const kit::PickedMedia& picked, bool fromCamera) {
    using Stopped = ActivityTaskUpload::Stopped;
    // Held: an upload the member leaves is still submitted and its outcome told.
    ActivityTaskUpload::start(
        PMHttpTool::Owner::held(sharedAs<ActivityViewController>(), mediaTap_), picked, fromCamera,
        currentActivity_.aid, currentTask_.tid,
        {.uploading = [this] { AppearMBHUD(); },
         .progress =
             [this](int percent) {
                 // Only a notice already on the view is updated; a percent of 42 shows as 已上传42%.
                 if (auto* notice = kit::ProgressHUD::HUDForView(view()))
                     notice->setLabelText(QStringLiteral("已上传%1%").arg(percent));
             },
         .stopped =
             [this](Stopped why) {
                 // The tagged upload notice is removed for every reason; only UploadFailed also
                 // calls hideHUD and shows an error notice.
                 MissMBHUD();
                 switch (why) {
                 case Stopped::UploadFailed:
                     hideHUD();
                     HUDNotice::showError(QStringLiteral("上传失败"));
                     return;
                 case Stopped::VideoTooLong:
                     showAlertMessage(QStringLiteral("视频长度不能大于30秒"));
                     return;
                 case Stopped::VideoUnreadable:
                     showAlertMessage(QStringLiteral("无法读取该视频"));
                     return;
                 case Stopped::VideoGone:
                     (new ui::AlertView(QStringLiteral("Error"),
                                        QStringLiteral("AVAsset doesn't support mp4 quality"),
                                        nullptr, QStringLiteral("OK")))
                         ->show();
                     return;
                 }
             },
         .submit =
             [this](const PMHttpTool::Owner&, const QString& taskId, const QString& objectName) {
                 hideHUD();
                 postdoTaskWithTaskId(taskId, objectName, &mediaTap_);
             }});
}

void ActivityViewController::AppearMBHUD() {
    kit::ProgressHUD* notice = kit::ProgressHUD::showHUDAddedTo(view(), true);
    notice->setTag(UploadNoticeTag);
    notice->setLabelText(QStringLiteral("正在努力上传中..."));
}

void ActivityViewController::MissMBHUD() {
    // The tag lookup can return the view itself when its tag matches, and the screen's own view is
    // never removed.
    if (ui::View* notice = view()->viewWithTag(UploadNoticeTag); notice && notice != view())
        notice->removeFromSuperview();
}

// Submission.

void ActivityViewController::postdoTaskWithTaskId(const QString& taskId, const QString& data,
                                                  TapGuard* tapped) {
    // Without a token nothing is sent, and the upload notice is removed so it doesn't stay up.
    if (!Config::token()) {
        MissMBHUD();
        return;
    }
    // The screen is held with its guard (no context): a submission's outcome is told even after
    // the member left, over whatever screen shows then.
    auto self = sharedAs<ActivityViewController>();
    // With a guard, the tapped control stays busy until the request settles; a scanned code is
    // sent with only the held screen.
    PMHttpTool::send(
        tapped ? PMHttpTool::Owner::held(self, *tapped) : PMHttpTool::Owner::held(self),
        PMHttpTool::Road::Quiet,
        RequestParams::member("doTask").add("taskId", taskId).addFreeText("data", data),
        {.success =
             [self](const ServerReply&) {
                 // A screen the member has left has no list to reload.
                 if (self->navigationController())
                     self->getActivityTasksWithActivityId(self->currentActivity_.aid);
                 // self is the alert's delegate, and the tag marks this alert as the success one.
                 auto* alert =
                     new ui::AlertView(QStringLiteral("恭喜"), QStringLiteral("任务提交成功"),
                                       self.get(), QStringLiteral("确认"));
                 alert->setTag(SuccessAlertTag);
                 alert->show();
                 // The panel is closed here only after a success.
                 self->downViewDownDown();
             },
         .refusal = QStringLiteral("任务提交失败"),
         .loginLost = PMHttpTool::LoginLost::Silent,
         .onLoginLost =
             [self](const ServerReply& reply) {
                 // The alert keeps the screen: its button presents the log-in screen.
                 self->showAlertLoginFailure(reply)->setClickedHandler([self](int) {});
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice,
         .settled = [self] { self->MissMBHUD(); }});
}
