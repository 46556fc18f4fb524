#pragma once

#include "platform/ui/Geometry.h"
#include "rewards/JiangPingModel.h"

// Every rectangle of an exchange form's prize header and its height, from the prize and the
// width. The lines and the tips are placed inside the down view.
class PrizeExchangeDetailTopFrame {
public:
    void setPrizeM(const JiangPingModel& prize, double width);
    const JiangPingModel& prizeM() const { return prize_; }

    static QString exchangedText(const JiangPingModel& prize);
    static QString remainText(const JiangPingModel& prize);

    ui::Rect prizeImageF() const { return prizeImageF_; }
    ui::Rect titleLabeF() const { return titleLabeF_; }
    ui::Rect numLabelF() const { return numLabelF_; }
    ui::Rect goldCoinIconF() const { return goldCoinIconF_; }
    ui::Rect numOfExchangedLabelF() const { return numOfExchangedLabelF_; }
    ui::Rect numOfRemainLabelF() const { return numOfRemainLabelF_; }
    ui::Rect downViewF() const { return downViewF_; }
    ui::Rect middleSepLineLabelF() const { return middleSepLineLabelF_; }
    ui::Rect tipsLabelF() const { return tipsLabelF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    double viewHeight() const { return viewHeight_; }

private:
    JiangPingModel prize_;
    ui::Rect prizeImageF_;
    ui::Rect titleLabeF_;
    ui::Rect numLabelF_;
    ui::Rect goldCoinIconF_;
    ui::Rect numOfExchangedLabelF_;
    ui::Rect numOfRemainLabelF_;
    ui::Rect downViewF_;
    ui::Rect middleSepLineLabelF_;
    ui::Rect tipsLabelF_;
    ui::Rect downSepLineLabelF_;
    double viewHeight_ = 0;
};
