#pragma once

#include "home/HistorySurveyCellFrame.h"
#include "platform/ui/TableViewCell.h"

class CircleButton;

namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

// A row of the questionnaire history, laid out from its row frame.
class HistorySurveyCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("HistorySurveyCell");

    static HistorySurveyCell* cellWithTableView(ui::TableView* tableView);
    HistorySurveyCell();

    void setHistorySurveyCellFrame(const HistorySurveyCellFrame& frame);
    const HistorySurveyCellFrame& historySurveyCellFrame() const { return frame_; }
    const QuestionnaireModel2& historySurveyModel() const { return frame_.historySurveyModel(); }

    ui::Label* topSepLineLabel() const { return topSepLineLabel_; }
    ui::View* downView() const { return downView_; }
    ui::ImageView* survey_TagsImage() const { return survey_TagsImage_; }
    ui::Label* surveyTitleLabel() const { return surveyTitleLabel_; }
    ui::Label* satausLabel() const { return satausLabel_; }
    CircleButton* circleBtn() const { return circleBtn_; }
    ui::Label* downSepLineLabel() const { return downSepLineLabel_; }

private:
    HistorySurveyCellFrame frame_;
    ui::Label* topSepLineLabel_ = nullptr;
    ui::View* downView_ = nullptr;
    ui::ImageView* survey_TagsImage_ = nullptr;
    ui::Label* surveyTitleLabel_ = nullptr;
    ui::Label* satausLabel_ = nullptr;
    CircleButton* circleBtn_ = nullptr;
    ui::Label* downSepLineLabel_ = nullptr;
};
