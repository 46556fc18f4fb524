#pragma once

#include "home/PMActivityTask.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

// Every rectangle of the task panel for one task, from the task and the screen's size: the
// bottom bar at the screen's foot, on it the control area of the task's type (none for another
// type), on that the white card with the title, description and the reviewer's reason. Areas
// and the card are in the panel's coordinates; controls and labels in their own area's.
class ToTaskViewFrame {
public:
    static ui::Font titleFont();
    static ui::Font detailFont();

    void setTask(const PMActivityTask& task, ui::Size screen);
    void setTask(const PMActivityTask& task);
    const PMActivityTask& task() const { return task_; }

    ui::Rect topViewF() const { return topViewF_; }
    ui::Rect titleLabelF() const { return titleLabelF_; }
    ui::Rect inforLabelF() const { return inforLabelF_; }
    ui::Rect reviewResultLabelF() const { return reviewResultLabelF_; }
    ui::Rect middleViewForPictureF() const { return middleViewForPictureF_; }
    ui::Rect middleViewForScanF() const { return middleViewForScanF_; }
    ui::Rect middleViewForVideoF() const { return middleViewForVideoF_; }
    ui::Rect middleViewForTextF() const { return middleViewForTextF_; }
    ui::Rect takePictureFromAlumBtnF() const { return takePictureFromAlumBtnF_; }
    ui::Rect takePictureFromCameraBtnF() const { return takePictureFromCameraBtnF_; }
    ui::Rect scanBtnF() const { return scanBtnF_; }
    ui::Rect takeVedioFromCameraBtnF() const { return takeVedioFromCameraBtnF_; }
    ui::Rect takeVedioFromAlumBtnF() const { return takeVedioFromAlumBtnF_; }
    ui::Rect textViewF() const { return textViewF_; }
    ui::Rect submitBtnF() const { return submitBtnF_; }
    ui::Rect downViewF() const { return downViewF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    ui::Rect cancelBtnF() const { return cancelBtnF_; }

private:
    PMActivityTask task_;
    ui::Rect topViewF_;
    ui::Rect titleLabelF_;
    ui::Rect inforLabelF_;
    ui::Rect reviewResultLabelF_;
    ui::Rect middleViewForPictureF_;
    ui::Rect middleViewForScanF_;
    ui::Rect middleViewForVideoF_;
    ui::Rect middleViewForTextF_;
    ui::Rect takePictureFromAlumBtnF_;
    ui::Rect takePictureFromCameraBtnF_;
    ui::Rect scanBtnF_;
    ui::Rect takeVedioFromCameraBtnF_;
    ui::Rect takeVedioFromAlumBtnF_;
    ui::Rect textViewF_;
    ui::Rect submitBtnF_;
    ui::Rect downViewF_;
    ui::Rect downSepLineLabelF_;
    ui::Rect cancelBtnF_;
};
