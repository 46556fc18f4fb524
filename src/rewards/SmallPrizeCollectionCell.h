#pragma once

#include "rewards/PrizeTile.h"

// The price button of a small tile; it behaves as any button.
class GoldCoinButton : public ui::Button {
    Q_OBJECT

public:
    using ui::Button::Button;
};

// One of the seven small tiles of a group.
class SmallPrizeCollectionCell : public PrizeTile {
    Q_OBJECT

public:
    explicit SmallPrizeCollectionCell(const ui::Rect& frame = {});
};
