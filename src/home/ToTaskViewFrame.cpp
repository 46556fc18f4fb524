/*
 * Computes each rectangle of the task panel from the bottom of the screen upwards. The bar sits at
 * the foot. The control area of height c sits on the bar. The card sits on the control area, sized
 * to its measured text. The control area's height is fixed at 70 for photo, code and video tasks
 * and derived from its contents for text tasks.
 */
#include "home/ToTaskViewFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {
constexpr double kBarHeight = 56;
constexpr double kMargin = 15;
constexpr double kButtonAreaHeight = 70;
} // namespace

ui::Font ToTaskViewFrame::titleFont() {
    return ui::Font::systemFontOfSize(15);
}

ui::Font ToTaskViewFrame::detailFont() {
    return ui::Font::systemFontOfSize(11);
}

void ToTaskViewFrame::setTask(const PMActivityTask& task) {
    setTask(task, ui::Screen::mainScreen().bounds().size);
}

void ToTaskViewFrame::setTask(const PMActivityTask& task, ui::Size screen) {
    *this = ToTaskViewFrame();
    task_ = task;
    const double W = screen.width;
    const double H = screen.height;

    downViewF_ = {0, H - kBarHeight, W, kBarHeight};
    downSepLineLabelF_ = {0, 0, W, 0.5};
    cancelBtnF_ = {0, 0.5, W, kBarHeight - 0.5};

    double c = 0;
    switch (task.typeValue()) {
    case PMActivityTask::Photo:
        // Two 40-wide buttons with a 60 gap span 140, so the pair is centred: W = 320 puts them at
        // x 90 and 190.
        takePictureFromAlumBtnF_ = {(W - 140) / 2, 5, 40, 60};
        takePictureFromCameraBtnF_ = {takePictureFromAlumBtnF_.maxX() + 60, 5, 40, 60};
        c = kButtonAreaHeight;
        middleViewForPictureF_ = {0, H - kBarHeight - c, W, c};
        break;
    case PMActivityTask::Code:
        // Ten points wider than its picture's column on each side, so its title lies within it.
        scanBtnF_ = {(W - 50) / 2, 5, 50, 60};
        c = kButtonAreaHeight;
        middleViewForScanF_ = {0, H - kBarHeight - c, W, c};
        break;
    case PMActivityTask::Video:
        // Two 110-wide buttons with a 30 gap span 250: W = 320 puts them at x 35 and 175.
        takeVedioFromCameraBtnF_ = {(W - 250) / 2, 5, 110, 40};
        takeVedioFromAlumBtnF_ = {takeVedioFromCameraBtnF_.maxX() + 30, 5, 110, 40};
        c = kButtonAreaHeight;
        middleViewForVideoF_ = {0, H - kBarHeight - c, W, c};
        break;
    case PMActivityTask::Text:
        textViewF_ = {kMargin, 5, W - 2 * kMargin, 80};
        submitBtnF_ = {(W - 110) / 2, textViewF_.maxY() + 15, 110, 40};
        // Text area 5..85, submit 100..140, so the area's height is 160.
        c = submitBtnF_.maxY() + 20;
        middleViewForTextF_ = {0, H - kBarHeight - c, W, c};
        break;
    default:
        break;
    }

    // The width leaves the two margins, so measured text wraps to fit inside the card.
    const ui::Size box{W - 2 * kMargin, 0};
    titleLabelF_ = {{kMargin, kMargin},
                    ui::boundingRectWithSize(task.subject, box, titleFont()).size};
    inforLabelF_ = {{kMargin, titleLabelF_.maxY() + 5},
                    ui::boundingRectWithSize(task.info, box, detailFont()).size};
    double b = inforLabelF_.maxY();
    // With no audit value the reason keeps its reset rectangle and the card ends under the
    // description.
    if (!task.audit.isEmpty()) {
        reviewResultLabelF_ = {{kMargin, inforLabelF_.maxY() + 5},
                               ui::boundingRectWithSize(task.auditStr, box, detailFont()).size};
        b = reviewResultLabelF_.maxY();
    }
    // For H = 568, c = 70 and b = 100, the card is 110 high with its top at 568 − 56 − 70 − 110 =
    // 332.
    topViewF_ = {0, H - kBarHeight - c - (b + 10), W, b + 10};
}
