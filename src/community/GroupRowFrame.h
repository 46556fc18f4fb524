#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <QString>

// What the rows of a group's page share: a 15-point band above a white card (the down view)
// that starts with a hair line and ends with one, and the disclosure mark at the card's right.
// The card's content rectangles are inside the down view; the top line and the down view lie
// on the row.
class GroupRowFrame {
public:
    static double screenWidth();

    ui::Rect topSepLineLabelF() const { return topSepLineLabelF_; }
    ui::Rect disclosureIndicatorF() const { return disclosureIndicatorF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    ui::Rect downViewF() const { return downViewF_; }
    double cellHeight() const { return cellHeight_; }

protected:
    static constexpr double Band = 15;
    static constexpr double Margin = 15;

    // The text's size in `font`, wrapped at `maxWidth` and cut at `maxHeight`.
    static ui::Size measure(const QString& text, const ui::Font& font, double maxWidth,
                            double maxHeight = 1e9);
    // The top line and the disclosure mark at `markY`.
    void openCard(double width, double markY);
    // The bottom line 15 points under `contentBottom`, the down view and the row's height.
    void closeCard(double width, double contentBottom);

    ui::Rect topSepLineLabelF_;
    ui::Rect disclosureIndicatorF_;
    ui::Rect downSepLineLabelF_;
    ui::Rect downViewF_;
    double cellHeight_ = 0;
};
