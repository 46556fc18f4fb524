/*
 * Holds the layout of one coin-record row, computed all at once by setMyreward from the record and
 * row width; the row reads its rectangles, fonts and height from here, and nothing changes them
 * until the next setMyreward.
 */
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "rewards/MyRewardModel.h"

// Every rectangle of a coin-record row and its height, from the record and the row width.
class GoldIconDetailCellFrame {
public:
    static ui::Font remarkFont();
    static ui::Font timeFont();
    static ui::Font numFont();

    void setMyreward(const MyRewardModel& model, double width);
    const MyRewardModel& myreward() const { return model_; }

    ui::Rect rewardDetailLabelF() const { return rewardDetailLabelF_; }
    ui::Rect timeLabelF() const { return timeLabelF_; }
    ui::Rect numLabelF() const { return numLabelF_; }
    ui::Rect iconImageF() const { return iconImageF_; }
    ui::Rect sepLineF() const { return sepLineF_; }
    // Zero until setMyreward runs.
    double cellHeight() const { return cellHeight_; }

private:
    MyRewardModel model_;
    ui::Rect rewardDetailLabelF_;
    ui::Rect timeLabelF_;
    ui::Rect numLabelF_;
    ui::Rect iconImageF_;
    ui::Rect sepLineF_;
    double cellHeight_ = 0;
};
