#pragma once

#include "home/PMActivityTask.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

// Every rectangle of a task row and its height (75.5 for every task), computed from the task
// and the row width when the task is set. The tag, title, status, time and bottom line lie in
// the down view.
class NewActivityCellFrame {
public:
    static ui::Font titleFont();
    static ui::Font timeMeasureFont();
    // "start至end".
    static QString timeText(const PMActivityTask& task);

    void setTask(const PMActivityTask& task, double width);
    void setTask(const PMActivityTask& task);
    const PMActivityTask& task() const { return task_; }

    ui::Rect topSepLineLabelF() const { return topSepLineLabelF_; }
    ui::Rect downViewF() const { return downViewF_; }
    ui::Rect tagsImageF() const { return tagsImageF_; }
    ui::Rect taskTitleLabelF() const { return taskTitleLabelF_; }
    ui::Rect statusBtnF() const { return statusBtnF_; }
    ui::Rect timeLabelF() const { return timeLabelF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    double cellHeight() const { return cellHeight_; }

private:
    PMActivityTask task_;
    ui::Rect topSepLineLabelF_;
    ui::Rect downViewF_;
    ui::Rect tagsImageF_;
    ui::Rect taskTitleLabelF_;
    ui::Rect statusBtnF_;
    ui::Rect timeLabelF_;
    ui::Rect downSepLineLabelF_;
    double cellHeight_ = 0;
};
