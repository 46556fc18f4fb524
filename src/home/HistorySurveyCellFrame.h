#pragma once

#include "home/QuestionnaireModel2.h"
#include "home/SurveyCellFrame.h"

// Every rectangle of a history row and the row's height, computed from the record and the row
// width when the record is set. Every history row is 101 high, whatever its texts: the
// circular points button sets the height. A history row shows no tag: survey_TagsImageF is
// empty.
class HistorySurveyCellFrame : public SurveyCellFrame {
public:
    static constexpr double CircleButtonSide = 55;

    static ui::Font statusFont();

    void setHistorySurveyModel(const QuestionnaireModel2& model, double width = screenWidth());
    const QuestionnaireModel2& historySurveyModel() const { return model_; }

    ui::Rect satausLabelF() const { return satausLabelF_; }
    ui::Rect circleBtnF() const { return circleBtnF_; }

private:
    QuestionnaireModel2 model_;
    ui::Rect satausLabelF_;
    ui::Rect circleBtnF_;
};
