#pragma once

#include "common/lists/FrameRows.h"
#include "common/screens/BaseViewController.h"
#include "common/screens/NonRotateImagePickerController.h"
#include "home/ActivityHeaderView.h"
#include "home/NOActivityView.h"
#include "home/NewActivityCellFrame.h"
#include "home/QRCodeScanVC.h"
#include "home/TodoTaskView.h"
#include "net/TapGuard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <vector>

// The activity centre: one page per live activity in a horizontally paged strip, under it the
// tasks of the activity whose page is shown, and the task panel where a task is done: a photo
// or a video uploaded to the object store, a scanned code or a typed text, submitted with
// "doTask". "历史记录" opens the past activities; without live activities an animated empty
// view shows.
//
// Requests need the stored log-in token. Replies reach the screen only while it exists. A task
// list that arrives for an activity that is no longer shown is dropped. A photo or video goes
// from the pick to its "doTask" through ActivityTaskUpload, under the guard of the panel's media
// buttons; the screen shows its steps. A submission is never dropped: when the member leaves
// during an upload or a "doTask", the screen stays until the outcome, submits what was uploaded
// and tells the member over whatever screen shows then.
class ActivityViewController : public BaseViewController,
                               public ActivityHeaderDelegate,
                               public TodoTaskViewDelegate,
                               public QRCodeScanVCDelegate,
                               public ImagePickerControllerDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int UploadNoticeTag = 100;
    static constexpr int SuccessAlertTag = 1000;
    static constexpr double PageHeight = 95;

    ActivityViewController() = default;
    ~ActivityViewController() override;

    // What is shown.
    ui::ScrollView* headerScrollView() const { return headerScrollView_; }
    ui::TableView* tableView() const { return tableView_; }
    TodoTaskView* doTaskView() const { return doTaskView_; }
    NOActivityView* noActivityView() const { return noActivityView_; }
    const std::vector<PMActivityHeaderM>& activeActivities() const { return activeActivities_; }
    const std::vector<NewActivityCellFrame>& activityTask() const { return activityTask_.all(); }
    const PMActivityHeaderM& currentActivity() const { return currentActivity_; }
    int currentActivityIndex() const { return currentActivityIndex_; }
    const PMActivityTask& currentTask() const { return currentTask_; }
    std::vector<ActivityHeaderView*> headerPages() const;

    void loadAcitieData();
    void getActivityTasksWithActivityId(const QString& aid);
    void nothingToShow();
    void onClickedHistoryActivity();
    void downViewDownDown();
    // Sends a task's answer ("doTask") and tells its outcome. `tapped` is the guard of the
    // control whose tap started it (the text task's 提交, the media buttons whose upload ends
    // here); a scanned code goes under none. Each guard is the control's own, so a finished
    // upload or a scanned code is sent whatever else of the screen is under way.
    void postdoTaskWithTaskId(const QString& taskId, const QString& data,
                              TapGuard* tapped = nullptr);

    // The strip's pages.
    void onClickedSlideToLeft() override;
    void onClickedSlideToRight() override;
    void onClickedSlideToDetail() override;
    // The strip's scrolls (the table's reach here too, as its delegate, and change nothing).
    void scrollViewDidScroll(ui::ScrollView* scrollView) override;

    // The panel, the scanner and the picker.
    void takePictureFromCamera() override;
    void takePictureFromLibrary() override;
    void takeZbarCodeFromCamera() override;
    void takeVedioFromCamera() override;
    void takeVedioFromLibrary() override;
    void onClickedTodoTaskBtnWithText(const PMActivityTask& task, const QString& text) override;
    void scanerDidfinishGetCode(const QString& code) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(NonRotateImagePickerController* picker,
                                                            const kit::PickedMedia& info) override;
    void imagePickerControllerDidCancel(NonRotateImagePickerController* picker) override;

    // The table.
    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showActivities(const QJsonValue& data);
    void presentPicker(kit::MediaSourceType source, bool movie);
    // The picked photo or video to its "doTask"; the screen shows the steps.
    void uploadPicked(const kit::PickedMedia& picked, bool fromCamera);
    void AppearMBHUD();
    void MissMBHUD();
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide(double keyboardHeight);

    QPointer<ui::ScrollView> headerScrollView_;
    QPointer<ui::TableView> tableView_;
    QPointer<TodoTaskView> doTaskView_;
    QPointer<NOActivityView> noActivityView_;
    std::vector<PMActivityHeaderM> activeActivities_;
    FrameRows<NewActivityCellFrame> activityTask_;
    PMActivityHeaderM currentActivity_;
    int currentActivityIndex_ = 0;
    PMActivityTask currentTask_;
    TapGuard submitTap_; // the text task's "doTask"
    TapGuard mediaTap_;  // the media buttons: the pick, the upload and its "doTask"
    // The pick's outcome under mediaTap_: the member's choice, or nothing when cancelled.
    std::function<void(const kit::PickedMedia*, bool fromCamera)> picked_;
};
