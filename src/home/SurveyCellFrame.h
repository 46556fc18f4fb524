#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <QString>

// What every questionnaire row frame has: the top hair line and the down view in the cell's
// content view; the tag, the title and the bottom hair line in the down view; the row's height.
// The rows fill in their own rectangles between `placeTitle` and `closeRow`.
class SurveyCellFrame {
public:
    // The font the title is drawn with, so that what is measured here is what shows.
    static ui::Font titleFont();
    static double screenWidth();

    ui::Rect topSepLineLabelF() const { return topSepLineLabelF_; }
    ui::Rect downViewF() const { return downViewF_; }
    ui::Rect survey_TagsImageF() const { return survey_TagsImageF_; }
    ui::Rect surveyTitleLabelF() const { return surveyTitleLabelF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    double cellHeight() const { return cellHeight_; }

protected:
    static constexpr double Margin = 15;
    static constexpr double Gap = 10;
    static constexpr double HairLine = 0.5;

    // The text's size when broken at `maxWidth`, with no height limit.
    static ui::Size measure(const QString& text, const ui::Font& font, double maxWidth);

    // The top hair line across `width`, and the title, one line, starting at `textX`.
    void placeTitle(const QString& title, double textX, double width);
    // The bottom hair line at `bottomLineY`, the down view down to it and the row's height.
    void closeRow(double bottomLineY, double width);

    ui::Rect topSepLineLabelF_;
    ui::Rect downViewF_;
    ui::Rect survey_TagsImageF_;
    ui::Rect surveyTitleLabelF_;
    ui::Rect downSepLineLabelF_;
    double cellHeight_ = 0;
};
