/*
 * Holds the layout of one exchange-history row: setExchangedPrizeM fills every rectangle and both
 * heights at once, and the open flag only chooses which height cellHeight reports. The cell reads
 * its rectangles and the title, number and tips fonts from here.
 */
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "rewards/PrizeModel.h"

// Every rectangle of an exchange-history row and its closed and open heights, computed from the
// record and the row width when the record is set.
class ExchangedPrizeFrame {
public:
    static ui::Font titleFont();
    static ui::Font numFont();
    // Used here only to measure the date's width; the cell draws the date in its own 11-point
    // font.
    static ui::Font timeMeasureFont();
    static ui::Font tipsFont();

    void setExchangedPrizeM(const PrizeModel& model, double width);
    const PrizeModel& exchangedPrizeM() const { return model_; }
    bool ExpendOrNot() const { return expend_; }
    // Changes no rectangle; the row's height follows it through cellHeight.
    void setExpendOrNot(bool open) { expend_ = open; }

    ui::Rect topSepLineLabelF() const { return topSepLineLabelF_; }
    ui::Rect prizeImageF() const { return prizeImageF_; }
    ui::Rect titleLabeF() const { return titleLabeF_; }
    ui::Rect numLabelF() const { return numLabelF_; }
    ui::Rect goldCoinIconF() const { return goldCoinIconF_; }
    ui::Rect timeLabelF() const { return timeLabelF_; }
    ui::Rect satausLabelF() const { return satausLabelF_; }
    ui::Rect arrowImageF() const { return arrowImageF_; }
    ui::Rect circleBtnF() const { return circleBtnF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    ui::Rect tipsLabel1F() const { return tipsLabel1F_; }
    ui::Rect shareBtnF() const { return shareBtnF_; }
    // Up is the closed height, down to the lower separator; down is the open height, past the
    // comment and the button.
    double cellHeightUp() const { return cellHeightUp_; }
    double cellHeightDown() const { return cellHeightDown_; }
    // The height the row has now, open or closed.
    double cellHeight() const { return expend_ ? cellHeightDown_ : cellHeightUp_; }

private:
    PrizeModel model_;
    // Starts closed, and setExchangedPrizeM leaves it as it is.
    bool expend_ = false;
    ui::Rect topSepLineLabelF_;
    ui::Rect prizeImageF_;
    ui::Rect titleLabeF_;
    ui::Rect numLabelF_;
    ui::Rect goldCoinIconF_;
    ui::Rect timeLabelF_;
    ui::Rect satausLabelF_;
    ui::Rect arrowImageF_;
    ui::Rect circleBtnF_;
    ui::Rect downSepLineLabelF_;
    ui::Rect tipsLabel1F_;
    ui::Rect shareBtnF_;
    double cellHeightUp_ = 0;
    double cellHeightDown_ = 0;
};
