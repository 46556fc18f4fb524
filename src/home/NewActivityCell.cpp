/*
 * Builds a task row on top of the survey cell by adding a status button and a time label to its
 * down view, and fills the row from a NewActivityCellFrame. setCellFrame first places every
 * subview at the precomputed rectangles, then sets the title, the dates, the status look and the
 * type icon from the frame's task.
 */
#include "home/NewActivityCell.h"

#include "home/TaskStatusButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QString NewActivityCell::typeIconName(const QString& type) {
    // This is an exact text match: unlike the result, the type is not trimmed, so a type with
    // spaces around it gets no icon.
    if (type == u"1")
        return QStringLiteral("TaskIconForImages");
    if (type == u"2")
        return QStringLiteral("TaskIconForScan");
    if (type == u"3")
        return QStringLiteral("TaskIconForVideo");
    if (type == u"4")
        return QStringLiteral("TaskIconForPencil");
    return {};
}

NewActivityCell* NewActivityCell::cellWithTableView(ui::TableView* tableView) {
    return reusedOrNew<NewActivityCell>(tableView);
}

NewActivityCell::NewActivityCell() : SurveyCell(ReuseIdentifier, QString()) {
    surveyTitleLabel()->setFont(NewActivityCellFrame::titleFont());
    statusBtn_ = new TaskStatusButton;
    statusBtn_->setImage(ui::Image::imageNamed(QStringLiteral("Arrow_down")));
    // The button takes no touches, so a tap reaches the row.
    statusBtn_->setUserInteractionEnabled(false);
    statusBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    statusBtn_->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    downView()->addSubview(statusBtn_);
    timeLabel_ = new ui::Label;
    timeLabel_->setFont(ui::Font::systemFontOfSize(11));
    timeLabel_->setTextColor(ui::Color::lightGrayColor());
    downView()->addSubview(timeLabel_);
    addBottomLine();
}

void NewActivityCell::setCellFrame(const NewActivityCellFrame& frame) {
    frame_ = frame;
    const PMActivityTask& task = frame.task();
    topSepLineLabel()->setFrame(frame.topSepLineLabelF());
    downView()->setFrame(frame.downViewF());
    tagsImage()->setFrame(frame.tagsImageF());
    taskTitleLabel()->setFrame(frame.taskTitleLabelF());
    statusBtn_->setFrame(frame.statusBtnF());
    timeLabel_->setFrame(frame.timeLabelF());
    downSepLineLabel()->setFrame(frame.downSepLineLabelF());

    taskTitleLabel()->setText(task.subject);
    timeLabel_->setText(NewActivityCellFrame::timeText(task));

    const bool arrow = task.showsArrow();
    statusBtn_->setShowImage(arrow);
    // The image is cleared too when no arrow shows, so a reused cell keeps no arrow from an
    // earlier task.
    statusBtn_->setImage(arrow ? ui::Image::imageNamed(QStringLiteral("Arrow_down")) : ui::Image());
    statusBtn_->setTitle(task.statusText());
    statusBtn_->setBackgroundColor(task.statusColor());

    const QString icon = typeIconName(task.type);
    // An unknown type sets an empty image, so a reused row drops its earlier icon.
    tagsImage()->setImage(icon.isEmpty() ? ui::Image() : ui::Image::imageNamed(icon));
}
