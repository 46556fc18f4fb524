/*
 * Declares the history survey row. It extends SurveyCell with a status label and a round points
 * button, and keeps a copy of its row frame so the record can be read back.
 */
#pragma once

#include "home/HistorySurveyCellFrame.h"
#include "home/SurveyCell.h"

class CircleButton;

namespace ui {
class Label;
} // namespace ui

// A row of the questionnaire history, laid out from its row frame.
class HistorySurveyCell : public SurveyCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("HistorySurveyCell");

    static HistorySurveyCell* cellWithTableView(ui::TableView* tableView);
    HistorySurveyCell();

    void setHistorySurveyCellFrame(const HistorySurveyCellFrame& frame);
    const HistorySurveyCellFrame& historySurveyCellFrame() const { return frame_; }
    // Reads the record through the stored frame, so it returns a default record until
    // setHistorySurveyCellFrame has run.
    const QuestionnaireModel2& historySurveyModel() const { return frame_.historySurveyModel(); }

    ui::Label* satausLabel() const { return satausLabel_; }
    CircleButton* circleBtn() const { return circleBtn_; }

private:
    HistorySurveyCellFrame frame_;
    ui::Label* satausLabel_ = nullptr;
    CircleButton* circleBtn_ = nullptr;
};
