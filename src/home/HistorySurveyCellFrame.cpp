/*
 * Computes a history row's rectangles from the record and the width, in order: the title, the
 * status under it, then the points circle at the top right. The circle's bottom plus the margin
 * closes the row.
 */
#include "home/HistorySurveyCellFrame.h"

ui::Font HistorySurveyCellFrame::statusFont() {
    return ui::Font::systemFontOfSize(14);
}

void HistorySurveyCellFrame::setHistorySurveyModel(const QuestionnaireModel2& model, double width) {
    model_ = model;
    const double w = width;

    survey_TagsImageF_ = {};
    placeTitle(model.project_name, Margin, w);
    satausLabelF_ = {{Margin, surveyTitleLabelF_.maxY() + Gap},
                     measure(model.confirm_satausStr, statusFont(), w / 2)};
    circleBtnF_ = {w - CircleButtonSide - Margin, Margin, CircleButtonSide, CircleButtonSide};
    closeRow(circleBtnF_.maxY() + Margin, w);
}
