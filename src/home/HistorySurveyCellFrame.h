#pragma once

#include "home/QuestionnaireModel2.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

// Every rectangle of a history row and the row's height, computed from the record and the row
// width when the record is set. Every history row is 101 high, whatever its texts: the
// circular points button sets the height. topSepLineLabelF and downViewF are in the cell's
// content view; the others in the down view.
class HistorySurveyCellFrame {
public:
    static constexpr double CircleButtonSide = 55;

    static ui::Font titleFont();
    static ui::Font statusFont();

    void setHistorySurveyModel(const QuestionnaireModel2& model, double width = screenWidth());
    const QuestionnaireModel2& historySurveyModel() const { return model_; }

    ui::Rect topSepLineLabelF() const { return topSepLineLabelF_; }
    ui::Rect downViewF() const { return downViewF_; }
    // Empty: a history row shows no tag.
    ui::Rect survey_TagsImageF() const { return survey_TagsImageF_; }
    ui::Rect surveyTitleLabelF() const { return surveyTitleLabelF_; }
    ui::Rect satausLabelF() const { return satausLabelF_; }
    ui::Rect circleBtnF() const { return circleBtnF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    double cellHeight() const { return cellHeight_; }

    static double screenWidth();

private:
    QuestionnaireModel2 model_;
    ui::Rect topSepLineLabelF_;
    ui::Rect downViewF_;
    ui::Rect survey_TagsImageF_;
    ui::Rect surveyTitleLabelF_;
    ui::Rect satausLabelF_;
    ui::Rect circleBtnF_;
    ui::Rect downSepLineLabelF_;
    double cellHeight_ = 0;
};
