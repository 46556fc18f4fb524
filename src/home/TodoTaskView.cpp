/*
 * Builds every area and control of every task type once, in the constructor. Each
 * setTodoTaskViewFrame call then applies one computed layout: frames, texts, the single visible
 * area and the enabled state. Control taps go through reportTo or the submit lambda to the weak
 * delegate and are checked on each tap, so without a delegate they do nothing. showPanel and
 * onClickedCancel only move and show or hide the overlay, keeping its x and size.
 */
#include "home/TodoTaskView.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/UIImageExtension.h"
#include "home/TaskButtons.h"
#include "platform/ui/Image.h"

namespace {
constexpr ui::Color kDim = ui::Color::rgb(102, 102, 102, 0.6);
constexpr ui::Color kGrey = ui::Color::rgb(146, 146, 146);
} // namespace

TodoTaskView::TodoTaskView(const ui::Rect& frame) : ui::Overlay(frame) {
    setBackgroundColor(kDim);
    // The panel starts hidden; showPanel is the only shown step that reveals it.
    setHidden(true);
    // Only a tap on the dimmed part closes the panel: the white parts keep their taps.
    addTapGestureRecognizer([this] { onClickedCancel(); });

    topView_ = whiteView();
    titleLabel_ = new ui::Label;
    titleLabel_->setFont(ToTaskViewFrame::titleFont());
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    topView_->addSubview(titleLabel_);
    inforLabel_ = new ui::Label;
    inforLabel_->setFont(ToTaskViewFrame::detailFont());
    inforLabel_->setTextColor(ui::Color::lightGrayColor());
    inforLabel_->setNumberOfLines(0);
    inforLabel_->setTextAlignment(ui::TextAlignment::Center);
    topView_->addSubview(inforLabel_);
    reviewResultLabel_ = new ui::Label;
    reviewResultLabel_->setFont(ToTaskViewFrame::detailFont());
    reviewResultLabel_->setTextColor(AppColors::red);
    reviewResultLabel_->setNumberOfLines(0);
    reviewResultLabel_->setTextAlignment(ui::TextAlignment::Center);
    topView_->addSubview(reviewResultLabel_);

    middleViewForScan_ = whiteView();
    scanBtn_ = new TaskScanButton;
    scanBtn_->setTitle(QStringLiteral("扫一扫"));
    scanBtn_->setTitleColor(ui::Color::lightGrayColor());
    scanBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    scanBtn_->setImage(ui::Image::imageNamed(QStringLiteral("Task_Scan")));
    reportTo(scanBtn_, &TodoTaskViewDelegate::takeZbarCodeFromCamera);
    middleViewForScan_->addSubview(scanBtn_);

    middleViewForPicture_ = whiteView();
    const struct {
        // Each entry points at the member that receives its button, so the loop fills both picture
        // members.
        QPointer<PictureTaskButton>* button;
        const char* title;
        const char* image;
        void (TodoTaskViewDelegate::*action)();
    } pictureButtons[] = {{&takePictureFromCameraBtn_, "拍照", "Task_TakeFromCamera",
                           &TodoTaskViewDelegate::takePictureFromCamera},
                          {&takePictureFromAlumBtn_, "相册", "Task_TakePictureFromAlum",
                           &TodoTaskViewDelegate::takePictureFromLibrary}};
    for (const auto& b : pictureButtons) {
        auto* button = new PictureTaskButton;
        // Titles are decoded from UTF-8 because they are Chinese literals; the image names are
        // plain Latin-1.
        button->setTitle(QString::fromUtf8(b.title));
        button->setTitleColor(ui::Color::lightGrayColor());
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
        button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
        button->setImage(ui::Image::imageNamed(QString::fromLatin1(b.image)));
        reportTo(button, b.action);
        middleViewForPicture_->addSubview(button);
        *b.button = button;
    }

    middleViewForVideo_ = whiteView();
    takeVedioFromCameraBtn_ = redButton(QStringLiteral("拍摄"), 4);
    reportTo(takeVedioFromCameraBtn_, &TodoTaskViewDelegate::takeVedioFromCamera);
    middleViewForVideo_->addSubview(takeVedioFromCameraBtn_);
    takeVedioFromAlumBtn_ = redButton(QStringLiteral("从本地选择"), 4);
    reportTo(takeVedioFromAlumBtn_, &TodoTaskViewDelegate::takeVedioFromLibrary);
    middleViewForVideo_->addSubview(takeVedioFromAlumBtn_);

    middleViewForText_ = whiteView();
    textView_ = new ui::TextView;
    textView_->setBorderWidth(0.5);
    textView_->setBorderColor(ui::Color::lightGrayColor());
    textView_->setCornerRadius(5);
    middleViewForText_->addSubview(textView_);
    submitBtn_ = redButton(QStringLiteral("提交"), 5);
    submitBtn_->addTarget(
        [this] {
            if (auto* delegate = delegate_.get())
                delegate->onClickedTodoTaskBtnWithText(task(), textView_->text());
        },
        ui::ControlEvent::TouchUpInside);
    middleViewForText_->addSubview(submitBtn_);

    downView_ = whiteView();
    downSepLineLabel_ = new ui::Label;
    downSepLineLabel_->setBackgroundColor(AppColors::hairLine);
    downView_->addSubview(downSepLineLabel_);
    cancleBtn_ = new ui::Button;
    cancleBtn_->setTitle(QStringLiteral("取消"));
    cancleBtn_->setTitleColor(AppColors::red);
    cancleBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    cancleBtn_->addTarget([this] { onClickedCancel(); }, ui::ControlEvent::TouchUpInside);
    downView_->addSubview(cancleBtn_);
}

void TodoTaskView::reportTo(ui::Button* button, void (TodoTaskViewDelegate::*action)()) {
    button->addTarget(
        [this, action] {
            if (auto* delegate = delegate_.get())
                (delegate->*action)();
        },
        ui::ControlEvent::TouchUpInside);
}

ui::View* TodoTaskView::whiteView() {
    auto* view = new ui::View;
    view->setBackgroundColor(ui::Color::whiteColor());
    // The handler does nothing on purpose. The area is added straight to the overlay, so the card
    // and every area are placed in the overlay's coordinates.
    view->addTapGestureRecognizer([] {});
    addSubview(view);
    return view;
}

ui::Button* TodoTaskView::redButton(const QString& title, double cornerRadius) {
    auto* button = new ui::Button;
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    button->setCornerRadius(cornerRadius);
    button->setClipsToBounds(true);
    button->setBackgroundImage(UIImageExtension::imageWithColor(AppColors::red));
    // The grey background is what a disabled control shows, as for a task whose controls are
    // disabled.
    button->setBackgroundImage(UIImageExtension::imageWithColor(kGrey), ui::ControlState::Disabled);
    return button;
}

ui::Button* TodoTaskView::takePictureFromCameraBtn() const {
    return takePictureFromCameraBtn_;
}

ui::Button* TodoTaskView::takePictureFromAlumBtn() const {
    return takePictureFromAlumBtn_;
}

ui::Button* TodoTaskView::scanBtn() const {
    return scanBtn_;
}

void TodoTaskView::setTodoTaskViewFrame(const ToTaskViewFrame& frame) {
    // Stored before anything else so task(), used by the submit tap, already matches the new
    // layout.
    frame_ = frame;
    const PMActivityTask& task = frame.task();
    // The overlay's own width, not the screen width the layout was computed from, decides the
    // labels' centre.
    const double W = this->frame().width();

    topView_->setFrame(frame.topViewF());
    titleLabel_->setFrame(frame.titleLabelF());
    inforLabel_->setFrame(frame.inforLabelF());
    reviewResultLabel_->setFrame(frame.reviewResultLabelF());
    middleViewForPicture_->setFrame(frame.middleViewForPictureF());
    middleViewForScan_->setFrame(frame.middleViewForScanF());
    middleViewForVideo_->setFrame(frame.middleViewForVideoF());
    middleViewForText_->setFrame(frame.middleViewForTextF());
    downView_->setFrame(frame.downViewF());
    downSepLineLabel_->setFrame(frame.downSepLineLabelF());
    cancleBtn_->setFrame(frame.cancelBtnF());
    for (ui::Label* label : {titleLabel_.data(), inforLabel_.data(), reviewResultLabel_.data()})
        label->setCenter({W / 2, label->center().y});

    titleLabel_->setText(task.subject);
    inforLabel_->setText(task.info);
    reviewResultLabel_->setText(task.auditStr);

    for (ui::View* area : {middleViewForPicture_.data(), middleViewForScan_.data(),
                           middleViewForVideo_.data(), middleViewForText_.data()})
        area->setHidden(true);
    switch (task.typeValue()) {
    case PMActivityTask::Photo:
        middleViewForPicture_->setHidden(false);
        // Only the visible type's controls get new frames; the others keep old frames inside
        // hidden areas.
        takePictureFromAlumBtn_->setFrame(frame.takePictureFromAlumBtnF());
        takePictureFromCameraBtn_->setFrame(frame.takePictureFromCameraBtnF());
        break;
    case PMActivityTask::Code:
        middleViewForScan_->setHidden(false);
        scanBtn_->setFrame(frame.scanBtnF());
        break;
    case PMActivityTask::Video:
        middleViewForVideo_->setHidden(false);
        takeVedioFromCameraBtn_->setFrame(frame.takeVedioFromCameraBtnF());
        takeVedioFromAlumBtn_->setFrame(frame.takeVedioFromAlumBtnF());
        break;
    case PMActivityTask::Text:
        middleViewForText_->setHidden(false);
        textView_->setFrame(frame.textViewF());
        submitBtn_->setFrame(frame.submitBtnF());
        break;
    default:
        break;
    }

    // All six buttons are set, including those in hidden areas. The text view is not in the list,
    // so it stays editable even when submit is disabled.
    const bool enabled = !task.controlsDisabled();
    for (ui::Button* control :
         {submitBtn_.data(), static_cast<ui::Button*>(takePictureFromCameraBtn_.data()),
          static_cast<ui::Button*>(takePictureFromAlumBtn_.data()), takeVedioFromCameraBtn_.data(),
          takeVedioFromAlumBtn_.data(), static_cast<ui::Button*>(scanBtn_.data())})
        control->setEnabled(enabled);
}

void TodoTaskView::showPanel() {
    // No animation is applied here; the frame jumps to a top of 0.
    setFrame({frame().x(), 0, frame().width(), frame().height()});
    setHidden(false);
}

void TodoTaskView::onClickedCancel() {
    // The overlay moves down by its own height, so its top is at the bottom edge. It then ends
    // editing, which lets go of the text view, before hiding.
    setFrame({frame().x(), frame().height(), frame().width(), frame().height()});
    endEditing(true);
    setHidden(true);
}
