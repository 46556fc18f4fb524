/*
 * Builds a bottom sheet with two image buttons and their captions, a hair line and a cancel
 * button, plus the class functions that place it over a dimming cover on a host view. setPopType
 * takes images and captions from a fixed table. layoutSubviews centres the two choices at the
 * quarter points of the width and puts the cancel button below the line. showOnView adds the
 * cover, then the sheet, and records the cover so that dismiss removes both. showClosableOnView
 * wires a QPointer-guarded closer to the cover's tap and to the cancel button.
 */
#include "common/widgets/PhotoSourceSelectView.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/YXControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kChoiceSide = 60;
constexpr double kChoiceTop = 18;
constexpr double kCaptionTop = 82;
constexpr double kCaptionHeight = 20;
constexpr double kCancelTop = 114.5; // below the hair line at 114
const ui::Color kCaptionColor = ui::Color::colorWithWhite(0.4);

struct Choices {
    const char* firstImage;
    const char* firstCaption;
    const char* secondImage;
    const char* secondCaption;
};

// Any pop type other than 1 or 2 gets the camera and album pair.
Choices choicesFor(int popType) {
    switch (popType) {
    case 1:
        return {"Task_TakePictureFromAlum.png", "图文回复", "VideoReply", "视频回复"};
    case 2:
        return {"VideoReply", "拍摄", "localVideo", "本地视频上传"};
    default:
        return {"Task_TakeFromCamera.png", "拍照", "Task_TakePictureFromAlum.png", "相册"};
    }
}

ui::Label* caption() {
    auto* label = new ui::Label;
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(kCaptionColor);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

PhotoSourceSelectView::PhotoSourceSelectView()
    : ui::Overlay(ui::Rect{0, 0, ui::Screen::mainScreen().bounds().width(), Height}) {
    setBackgroundColor(ui::Color::whiteColor());
    cameraButton_ = new ui::Button({}, ui::ButtonType::Custom);
    addSubview(cameraButton_);
    firstLabel_ = caption();
    addSubview(firstLabel_);
    albumButton_ = new ui::Button({}, ui::ButtonType::Custom);
    addSubview(albumButton_);
    secondLabel_ = caption();
    addSubview(secondLabel_);
    line_ = new ui::View;
    line_->setBackgroundColor(AppColors::hairLine);
    addSubview(line_);
    cancelButton_ = new ui::Button({}, ui::ButtonType::Custom);
    cancelButton_->setTitle(QStringLiteral("取消"));
    cancelButton_->setTitleColor(ui::Color::blackColor());
    cancelButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    addSubview(cancelButton_);
    // Setting the default pair here means a sheet from photoView already has images and captions.
    // layoutIfNeeded then places the subviews for this frame.
    setPopType(0);
    layoutIfNeeded();
}

PhotoSourceSelectView* PhotoSourceSelectView::photoView() {
    return new PhotoSourceSelectView;
}

PhotoSourceSelectView* PhotoSourceSelectView::showOnView(ui::View* host, int popType) {
    // At the bottom of the host, which under an opaque bar is shorter than the screen.
    const ui::Rect area = host->bounds();
    // The cover spans the host's bounds and is added before the sheet, so the sheet lies above it.
    ui::View* cover = YXControl::createViewWithFrame(area, ui::Color::blackColor());
    cover->setAlpha(0.5);
    host->addSubview(cover);
    PhotoSourceSelectView* sheet = photoView();
    // The sheet sits on the bottom edge of the host's bounds: with bounds 0,0,375,603 it starts at
    // y 443.
    sheet->setFrame({area.x(), area.maxY() - Height, area.width(), Height});
    host->addSubview(sheet);
    // The pop type is set after the sheet is added, replacing the default pair.
    sheet->setPopType(popType);
    // cover_ is a QPointer, so dismiss skips the cover if it is already gone.
    sheet->cover_ = cover;
    return sheet;
}

PhotoSourceSelectView* PhotoSourceSelectView::showClosableOnView(ui::View* host, int popType) {
    PhotoSourceSelectView* sheet = showOnView(host, popType);
    // One closer serves both the cover and the cancel button. It holds only a QPointer, so a tap
    // after the sheet is gone does nothing.
    auto close = sheet->closer();
    sheet->cover()->addTapGestureRecognizer(close);
    sheet->cancelButton()->addTarget(close, ui::ControlEvent::TouchUpInside);
    return sheet;
}

void PhotoSourceSelectView::setPopType(int popType) {
    popType_ = popType;
    const Choices choices = choicesFor(popType);
    cameraButton_->setImage(ui::Image::imageNamed(QString::fromUtf8(choices.firstImage)));
    firstLabel_->setText(QString::fromUtf8(choices.firstCaption));
    albumButton_->setImage(ui::Image::imageNamed(QString::fromUtf8(choices.secondImage)));
    secondLabel_->setText(QString::fromUtf8(choices.secondCaption));
}

void PhotoSourceSelectView::dismiss() {
    if (cover_)
        cover_->removeFromSuperview();
    removeFromSuperview();
}

std::function<void()> PhotoSourceSelectView::closer() {
    return [guard = QPointer<PhotoSourceSelectView>(this)] {
        if (guard)
            guard->dismiss();
    };
}

void PhotoSourceSelectView::layoutSubviews() {
    const double width = bounds().width();
    // Each column centres a 60-point button on centreX and a caption half the width wide. At width
    // 375 the first button spans x 63.75 to 123.75 and its caption spans 0 to 187.5.
    auto column = [&](double centreX, ui::Button* button, ui::Label* label) {
        button->setFrame({centreX - kChoiceSide / 2, kChoiceTop, kChoiceSide, kChoiceSide});
        label->setFrame({centreX - width / 4, kCaptionTop, width / 2, kCaptionHeight});
    };
    column(width / 4, cameraButton_, firstLabel_);
    column(width * 3 / 4, albumButton_, secondLabel_);
    // The hair line covers y 114 to 114.5, and the cancel button fills the remaining 45.5 points
    // down to 160.
    line_->setFrame({0, kCancelTop - 0.5, width, 0.5});
    cancelButton_->setFrame({0, kCancelTop, width, Height - kCancelTop});
}
