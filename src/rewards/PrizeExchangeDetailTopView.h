#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "rewards/PrizeExchangeDetailTopFrame.h"

// The prize header of an exchange form: picture, name, price, how many were exchanged and how
// many are left, and the prize's description on the band below.
class PrizeExchangeDetailTopView : public ui::View {
    Q_OBJECT

public:
    explicit PrizeExchangeDetailTopView(const ui::Rect& frame);

    void setViewFrame(const PrizeExchangeDetailTopFrame& frame);

    ui::ImageView* prizeImage() const { return prizeImage_; }
    ui::Label* titleLabel() const { return titleLabel_; }
    ui::Label* numLabel() const { return numLabel_; }
    ui::Label* numOfExchangedLabel() const { return numOfExchangedLabel_; }
    ui::Label* numOfRemainLabel() const { return numOfRemainLabel_; }
    ui::Label* tipsLabel() const { return tipsLabel_; }
    ui::View* downView() const { return downView_; }

private:
    ui::ImageView* prizeImage_ = nullptr;
    ui::Label* titleLabel_ = nullptr;
    ui::Label* numLabel_ = nullptr;
    ui::ImageView* goldCoinIcon_ = nullptr;
    ui::Label* numOfExchangedLabel_ = nullptr;
    ui::Label* numOfRemainLabel_ = nullptr;
    ui::View* downView_ = nullptr;
    ui::Label* middleSepLineLabel_ = nullptr;
    ui::Label* tipsLabel_ = nullptr;
    ui::Label* downSepLineLabel_ = nullptr;
};
