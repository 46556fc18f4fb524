#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "rewards/JiangPingModel.h"

// What the featured and the small prize tiles share: the picture, the title and the price
// button, and how a record fills them. Subviews are added to the tile itself.
class PrizeTile : public ui::CollectionViewCell {
    Q_OBJECT

public:
    // A title of nine characters or more (as a member sees them) is cut to its first eight.
    static QString shownTitle(const QString& title);
    // Grey price with "UsedGoldCoinIcon" while a logged-in member has fewer coins than `point`.
    static bool priceGreyed(int point);

    const JiangPingModel& prizeModel() const { return prizeModel_; }
    void setPrizeModel(const JiangPingModel& model);

    ui::ImageView* prizeImage() const { return prizeImage_; }
    ui::Label* titleLabel() const { return titleLabel_; }
    ui::Button* coinBtn() const { return coinBtn_; }

protected:
    explicit PrizeTile(const ui::Rect& frame);
    // Builds the picture, title and price button in the given places.
    void setupSubViews(const ui::Rect& image, const ui::Rect& title, ui::Button* coinBtn);

private:
    JiangPingModel prizeModel_;
    ui::ImageView* prizeImage_ = nullptr;
    ui::Label* titleLabel_ = nullptr;
    ui::Button* coinBtn_ = nullptr;
};
