/*
 * Works out each rectangle of a task row once per task, so the cell only copies them. The
 * one-argument setTask uses the main screen's width.
 */
#include "home/NewActivityCellFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {
constexpr double kHairLine = 0.5;
constexpr double kTextX = 40;
constexpr double kTitleMaxHeight = 20;
constexpr double kStatusSide = 60;
} // namespace

ui::Font NewActivityCellFrame::titleFont() {
    return ui::Font::systemFontOfSize(15);
}

ui::Font NewActivityCellFrame::timeMeasureFont() {
    return ui::Font::systemFontOfSize(13);
}

QString NewActivityCellFrame::timeText(const PMActivityTask& task) {
    return QStringLiteral("%1至%2").arg(task.start_date, task.end_date);
}

void NewActivityCellFrame::setTask(const PMActivityTask& task) {
    setTask(task, ui::Screen::mainScreen().bounds().width());
}

void NewActivityCellFrame::setTask(const PMActivityTask& task, double width) {
    task_ = task;
    topSepLineLabelF_ = {0, 14.5, width, kHairLine};
    downViewF_ = {0, 15, width, 60.5};
    tagsImageF_ = {15, 15, 15, 15};
    // The title is measured on one 20-high line, leaving 105 points for the icon and the status
    // button: on a 375-wide row it is at most 270 wide.
    taskTitleLabelF_ = {
        {kTextX, 13},
        ui::boundingRectWithSize(task.subject, {width - 105, kTitleMaxHeight}, titleFont()).size};
    statusBtnF_ = {width - kStatusSide, 0, kStatusSide, kStatusSide};
    // The dates sit 5 points below the title and are measured within half the row width.
    timeLabelF_ = {
        {kTextX, taskTitleLabelF_.maxY() + 5},
        ui::boundingRectWithSize(timeText(task), {width / 2, 0}, timeMeasureFont()).size};
    downSepLineLabelF_ = {0, 60, width, kHairLine};
    cellHeight_ = downViewF_.maxY();
}
