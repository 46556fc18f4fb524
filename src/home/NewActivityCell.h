#pragma once

#include "home/NewActivityCellFrame.h"
#include "home/SurveyCell.h"

class TaskStatusButton;

namespace ui {
class Label;
} // namespace ui

// A task row of the activity centre: type icon, title, dates and the status button, laid out
// from its row frame.
class NewActivityCell : public SurveyCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("NewActivityCell");
    // The icon of a task type; empty for a type other than 1 to 4.
    static QString typeIconName(const QString& type);

    static NewActivityCell* cellWithTableView(ui::TableView* tableView);
    NewActivityCell();

    void setCellFrame(const NewActivityCellFrame& frame);
    const NewActivityCellFrame& cellFrame() const { return frame_; }
    const PMActivityTask& task() const { return frame_.task(); }

    ui::ImageView* tagsImage() const { return survey_TagsImage(); }
    ui::Label* taskTitleLabel() const { return surveyTitleLabel(); }
    TaskStatusButton* statusBtn() const { return statusBtn_; }
    ui::Label* timeLabel() const { return timeLabel_; }

private:
    NewActivityCellFrame frame_;
    TaskStatusButton* statusBtn_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
};
