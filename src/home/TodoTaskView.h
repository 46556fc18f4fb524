#pragma once

#include "home/ToTaskViewFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>

class PictureTaskButton;
class TaskScanButton;

class TodoTaskViewDelegate {
public:
    virtual ~TodoTaskViewDelegate() = default;
    virtual void takePictureFromCamera() {}
    virtual void takePictureFromLibrary() {}
    virtual void takeZbarCodeFromCamera() {}
    virtual void takeVedioFromCamera() {}
    virtual void takeVedioFromLibrary() {}
    virtual void onClickedTodoTaskBtnWithText(const PMActivityTask& /*task*/,
                                              const QString& /*text*/) {}
};

// The task panel: over a dimmed screen, the task's card, the controls of its type ("拍照" and
// "相册", "扫一扫", "拍摄" and "从本地选择", or a text area with "提交") and "取消". Shown with
// its top at 0, hidden below the screen's height; a tap on the dimmed part or on "取消" hides
// it. A "不合格" task shows its controls disabled.
class TodoTaskView : public ui::Overlay {
    Q_OBJECT

public:
    explicit TodoTaskView(const ui::Rect& frame);

    void setDelegate(TodoTaskViewDelegate* delegate) { delegate_ = delegate; }
    void setTodoTaskViewFrame(const ToTaskViewFrame& frame);
    const ToTaskViewFrame& todoTaskViewFrame() const { return frame_; }
    const PMActivityTask& task() const { return frame_.task(); }
    void showPanel();
    void onClickedCancel();
    bool isShown() const { return !isHidden(); }

    ui::View* topView() const { return topView_; }
    ui::Label* titleLabel() const { return titleLabel_; }
    ui::Label* inforLabel() const { return inforLabel_; }
    ui::Label* reviewResultLabel() const { return reviewResultLabel_; }
    ui::View* middleViewForPicture() const { return middleViewForPicture_; }
    ui::View* middleViewForScan() const { return middleViewForScan_; }
    ui::View* middleViewForVideo() const { return middleViewForVideo_; }
    ui::View* middleViewForText() const { return middleViewForText_; }
    ui::Button* takePictureFromCameraBtn() const;
    ui::Button* takePictureFromAlumBtn() const;
    ui::Button* scanBtn() const;
    ui::Button* takeVedioFromCameraBtn() const { return takeVedioFromCameraBtn_; }
    ui::Button* takeVedioFromAlumBtn() const { return takeVedioFromAlumBtn_; }
    ui::TextView* textView() const { return textView_; }
    ui::Button* submitBtn() const { return submitBtn_; }
    ui::View* downView() const { return downView_; }
    ui::Button* cancleBtn() const { return cancleBtn_; }

private:
    // The button's tap calls the delegate's operation, when there is a delegate.
    void reportTo(ui::Button* button, void (TodoTaskViewDelegate::*action)());
    ui::View* whiteView();
    ui::Button* redButton(const QString& title, double cornerRadius);

    ToTaskViewFrame frame_;
    ui::WeakDelegate<TodoTaskViewDelegate> delegate_;
    QPointer<ui::View> topView_;
    QPointer<ui::Label> titleLabel_;
    QPointer<ui::Label> inforLabel_;
    QPointer<ui::Label> reviewResultLabel_;
    QPointer<ui::View> middleViewForPicture_;
    QPointer<ui::View> middleViewForScan_;
    QPointer<ui::View> middleViewForVideo_;
    QPointer<ui::View> middleViewForText_;
    QPointer<PictureTaskButton> takePictureFromCameraBtn_;
    QPointer<PictureTaskButton> takePictureFromAlumBtn_;
    QPointer<TaskScanButton> scanBtn_;
    QPointer<ui::Button> takeVedioFromCameraBtn_;
    QPointer<ui::Button> takeVedioFromAlumBtn_;
    QPointer<ui::TextView> textView_;
    QPointer<ui::Button> submitBtn_;
    QPointer<ui::View> downView_;
    QPointer<ui::Label> downSepLineLabel_;
    QPointer<ui::Button> cancleBtn_;
};
