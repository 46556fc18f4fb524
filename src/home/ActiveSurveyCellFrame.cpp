/*
 * Computes a questionnaire row's rectangles top to bottom, each from the one above: tag, title,
 * points with the coin after them, a hair line, then the hourglass with the deadline after it,
 * then the row's height. Texts are measured with the fonts the cell draws with. The arrow is
 * centred in the band between the row's top and the hair line.
 */
#include "home/ActiveSurveyCellFrame.h"

#include "common/widgets/AppLook.h"
namespace {

constexpr double kTagSide = 15;
constexpr double kTagHeightMobile = 18;
constexpr double kTagHeightOther = 15;
constexpr double kCoinWidth = 13;
constexpr double kCoinHeight = 11;
constexpr double kArrowWidth = 10;
constexpr double kArrowHeight = 17;
constexpr double kHourglassSide = 13;
constexpr double kDeadlineWidth = 200;

} // namespace

ui::Font ActiveSurveyCellFrame::pointsFont() {
    return AppLook::numberFont(15);
}
ui::Font ActiveSurveyCellFrame::deadlineFont() {
    return ui::Font::systemFontOfSize(13);
}

void ActiveSurveyCellFrame::setActiveSurveyModel(const QuestionnaireModel& model, double width) {
    model_ = model;
    const double w = width;

    // The mobile kinds (0 and 1) have the taller tag.
    const bool mobileKind = model.client == 0 || model.client == 1;
    survey_TagsImageF_ = {Margin, Margin, kTagSide,
                          mobileKind ? kTagHeightMobile : kTagHeightOther};

    const double textX = survey_TagsImageF_.maxX() + Margin;
    // Sets the title's rectangle, which the points row below starts from.
    placeTitle(model.project_name, textX, w);

    numLabelF_ = {{textX, surveyTitleLabelF_.maxY() + Gap},
                  measure(QString::number(model.point_c), pointsFont(), w / 2)};

    goldIconImageViewF_ = {numLabelF_.maxX() + 5, numLabelF_.minY() + 2, kCoinWidth, kCoinHeight};

    middleSepLineLabelF_ = {textX, goldIconImageViewF_.maxY() + Gap, w - textX - Margin, HairLine};

    disclosureIndicatorF_ = {w - Margin - kArrowWidth,
                             (goldIconImageViewF_.maxY() + Gap - kArrowHeight) / 2, kArrowWidth,
                             kArrowHeight};

    hourglassImageViewF_ = {textX, middleSepLineLabelF_.maxY() + Gap, kHourglassSide,
                            kHourglassSide};

    timeNeededLabelF_ = {{hourglassImageViewF_.maxX() + 5, hourglassImageViewF_.minY()},
                         measure(model.endTimeStr, deadlineFont(), kDeadlineWidth)};

    // The row closes one Gap under the deadline's bottom.
    closeRow(timeNeededLabelF_.maxY() + Gap, w);
}
