#include "home/HistorySurveyCellFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kMargin = 15;
constexpr double kTopLineY = 14;
constexpr double kHairLine = 0.5;
constexpr double kDownViewY = 15;
constexpr double kTitleY = 13;
constexpr double kTitleWidthReserve = 100;
constexpr double kGap = 10;

ui::Size measure(const QString& text, const ui::Font& font, double maxWidth) {
    return ui::boundingRectWithSize(text, {maxWidth, 0}, font).size;
}

} // namespace

ui::Font HistorySurveyCellFrame::titleFont() {
    return ui::Font::systemFontOfSize(16);
}
ui::Font HistorySurveyCellFrame::statusFont() {
    return ui::Font::systemFontOfSize(14);
}

double HistorySurveyCellFrame::screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

void HistorySurveyCellFrame::setHistorySurveyModel(const QuestionnaireModel2& model, double width) {
    model_ = model;
    const double w = width;

    topSepLineLabelF_ = {0, kTopLineY, w, kHairLine};
    survey_TagsImageF_ = {};
    surveyTitleLabelF_ = {{kMargin, kTitleY},
                          measure(model.project_name, titleFont(), w - kTitleWidthReserve)};
    satausLabelF_ = {{kMargin, surveyTitleLabelF_.maxY() + kGap},
                     measure(model.confirm_satausStr, statusFont(), w / 2)};
    circleBtnF_ = {w - CircleButtonSide - kMargin, kMargin, CircleButtonSide, CircleButtonSide};
    downSepLineLabelF_ = {0, circleBtnF_.maxY() + kMargin, w, kHairLine};
    downViewF_ = {0, kDownViewY, w, downSepLineLabelF_.maxY() + kHairLine};
    cellHeight_ = downViewF_.maxY();
}
