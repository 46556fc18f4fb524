#pragma once

#include "rewards/PrizeTile.h"

// The featured tile of a group of nine: "大家都在抢" over a larger picture.
class BigPrizeCollectionCell : public PrizeTile {
    Q_OBJECT

public:
    explicit BigPrizeCollectionCell(const ui::Rect& frame = {});
};
