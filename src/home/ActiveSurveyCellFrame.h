#pragma once

#include "home/QuestionnaireModel.h"
#include "home/SurveyCellFrame.h"

// Every rectangle of a mobile or PC questionnaire row and the row's height, computed from the
// record and the row width when the record is set (a pure computation: no view is made).
// topSepLineLabelF and downViewF are in the cell's content view; the others in the down view.
class ActiveSurveyCellFrame : public SurveyCellFrame {
public:
    // The fonts the cell draws with besides the title's, so that what is measured is what shows.
    static ui::Font pointsFont();
    static ui::Font deadlineFont();

    // `width` is the table's width: the screen's unless given.
    void setActiveSurveyModel(const QuestionnaireModel& model, double width = screenWidth());
    const QuestionnaireModel& activeSurveyModel() const { return model_; }

    ui::Rect numLabelF() const { return numLabelF_; }
    ui::Rect goldIconImageViewF() const { return goldIconImageViewF_; }
    ui::Rect disclosureIndicatorF() const { return disclosureIndicatorF_; }
    ui::Rect middleSepLineLabelF() const { return middleSepLineLabelF_; }
    ui::Rect hourglassImageViewF() const { return hourglassImageViewF_; }
    ui::Rect timeNeededLabelF() const { return timeNeededLabelF_; }

private:
    QuestionnaireModel model_;
    ui::Rect numLabelF_;
    ui::Rect goldIconImageViewF_;
    ui::Rect disclosureIndicatorF_;
    ui::Rect middleSepLineLabelF_;
    ui::Rect hourglassImageViewF_;
    ui::Rect timeNeededLabelF_;
};
