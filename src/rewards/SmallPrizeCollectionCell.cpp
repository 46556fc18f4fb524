/*
 * Lays out a small tile from its width: a centred 50-point picture, a full-width title and a price
 * button.
 */
#include "rewards/SmallPrizeCollectionCell.h"

namespace {
constexpr double kPictureSide = 50;
} // namespace

SmallPrizeCollectionCell::SmallPrizeCollectionCell(const ui::Rect& frame) : PrizeTile(frame) {
    const double w = frame.width();
    setupSubViews({(w - kPictureSide) / 2, 5, kPictureSide, kPictureSide}, {0, 60, w, 20},
                  new GoldCoinButton({5, 81, w - 10, 20}));
}
