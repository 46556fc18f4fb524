#pragma once

#include "home/QuestionnaireModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

// Every rectangle of a mobile or PC questionnaire row and the row's height, computed from the
// record and the row width when the record is set (a pure computation: no view is made).
// topSepLineLabelF and downViewF are in the cell's content view; the others in the down view.
class ActiveSurveyCellFrame {
public:
    // The fonts the cell draws with, so that what is measured here is what shows.
    static ui::Font titleFont();
    static ui::Font pointsFont();
    static ui::Font deadlineFont();

    // `width` is the table's width: the screen's unless given.
    void setActiveSurveyModel(const QuestionnaireModel& model, double width = screenWidth());
    const QuestionnaireModel& activeSurveyModel() const { return model_; }

    ui::Rect topSepLineLabelF() const { return topSepLineLabelF_; }
    ui::Rect downViewF() const { return downViewF_; }
    ui::Rect survey_TagsImageF() const { return survey_TagsImageF_; }
    ui::Rect surveyTitleLabelF() const { return surveyTitleLabelF_; }
    ui::Rect numLabelF() const { return numLabelF_; }
    ui::Rect goldIconImageViewF() const { return goldIconImageViewF_; }
    ui::Rect disclosureIndicatorF() const { return disclosureIndicatorF_; }
    ui::Rect middleSepLineLabelF() const { return middleSepLineLabelF_; }
    ui::Rect hourglassImageViewF() const { return hourglassImageViewF_; }
    ui::Rect timeNeededLabelF() const { return timeNeededLabelF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    double cellHeight() const { return cellHeight_; }

    static double screenWidth();

private:
    QuestionnaireModel model_;
    ui::Rect topSepLineLabelF_;
    ui::Rect downViewF_;
    ui::Rect survey_TagsImageF_;
    ui::Rect surveyTitleLabelF_;
    ui::Rect numLabelF_;
    ui::Rect goldIconImageViewF_;
    ui::Rect disclosureIndicatorF_;
    ui::Rect middleSepLineLabelF_;
    ui::Rect hourglassImageViewF_;
    ui::Rect timeNeededLabelF_;
    ui::Rect downSepLineLabelF_;
    double cellHeight_ = 0;
};
