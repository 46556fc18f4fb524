#include "home/ActiveSurveyCellFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kMargin = 15;
constexpr double kTopLineY = 14;
constexpr double kHairLine = 0.5;
constexpr double kDownViewY = 15;
constexpr double kTagSide = 15;
constexpr double kTagHeightMobile = 18;
constexpr double kTagHeightOther = 15;
constexpr double kTitleY = 13;
constexpr double kTitleWidthReserve = 100;
constexpr double kGap = 10;
constexpr double kCoinWidth = 13;
constexpr double kCoinHeight = 11;
constexpr double kArrowWidth = 10;
constexpr double kArrowHeight = 17;
constexpr double kHourglassSide = 13;
constexpr double kDeadlineWidth = 200;

// The text's size when broken at `maxWidth`, with no height limit.
ui::Size measure(const QString& text, const ui::Font& font, double maxWidth) {
    return ui::boundingRectWithSize(text, {maxWidth, 0}, font).size;
}

} // namespace

ui::Font ActiveSurveyCellFrame::titleFont() {
    return ui::Font::systemFontOfSize(16);
}
ui::Font ActiveSurveyCellFrame::pointsFont() {
    return ui::Font::fontWithName(QStringLiteral("Arial"), 15);
}
ui::Font ActiveSurveyCellFrame::deadlineFont() {
    return ui::Font::systemFontOfSize(13);
}

double ActiveSurveyCellFrame::screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

void ActiveSurveyCellFrame::setActiveSurveyModel(const QuestionnaireModel& model, double width) {
    model_ = model;
    const double w = width;

    topSepLineLabelF_ = {0, kTopLineY, w, kHairLine};

    // The mobile kinds (0 and 1) have the taller tag.
    const bool mobileKind = model.client == 0 || model.client == 1;
    survey_TagsImageF_ = {kMargin, kMargin, kTagSide,
                          mobileKind ? kTagHeightMobile : kTagHeightOther};

    const double textX = survey_TagsImageF_.maxX() + kMargin;
    surveyTitleLabelF_ = {{textX, kTitleY},
                          measure(model.project_name, titleFont(), w - kTitleWidthReserve)};

    numLabelF_ = {{textX, surveyTitleLabelF_.maxY() + kGap},
                  measure(QString::number(model.point_c), pointsFont(), w / 2)};

    goldIconImageViewF_ = {numLabelF_.maxX() + 5, numLabelF_.minY() + 2, kCoinWidth, kCoinHeight};

    middleSepLineLabelF_ = {textX, goldIconImageViewF_.maxY() + kGap, w - textX - kMargin,
                            kHairLine};

    disclosureIndicatorF_ = {w - kMargin - kArrowWidth,
                             (goldIconImageViewF_.maxY() + kGap - kArrowHeight) / 2, kArrowWidth,
                             kArrowHeight};

    hourglassImageViewF_ = {textX, middleSepLineLabelF_.maxY() + kGap, kHourglassSide,
                            kHourglassSide};

    timeNeededLabelF_ = {{hourglassImageViewF_.maxX() + 5, hourglassImageViewF_.minY()},
                         measure(model.endTimeStr, deadlineFont(), kDeadlineWidth)};

    downSepLineLabelF_ = {0, timeNeededLabelF_.maxY() + kGap, w, kHairLine};

    downViewF_ = {0, kDownViewY, w, downSepLineLabelF_.maxY() + kHairLine};

    cellHeight_ = downViewF_.maxY();
}
