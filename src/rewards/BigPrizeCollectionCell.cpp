/*
 * Builds the featured prize tile: a centred red banner above the picture, text and button layout
 * shared by the other tiles.
 */
#include "rewards/BigPrizeCollectionCell.h"

#include "common/widgets/AppColors.h"

namespace {
constexpr double kPictureSide = 60;
} // namespace

BigPrizeCollectionCell::BigPrizeCollectionCell(const ui::Rect& frame) : PrizeTile(frame) {
    const double w = frame.width();
    auto* banner = new ui::Label({0, 20, w, 30});
    banner->setText(QStringLiteral("大家都在抢"));
    banner->setFont(ui::Font::boldSystemFontOfSize(17));
    banner->setTextColor(AppColors::red);
    banner->setTextAlignment(ui::TextAlignment::Center);
    addSubview(banner);
    // For a 120-wide frame, the 60-point picture sits at x 30, y 70, and the button is inset 5
    // points on each side.
    setupSubViews({(w - kPictureSide) / 2, 70, kPictureSide, kPictureSide}, {0, 140, w, 20},
                  new ui::Button({5, 161, w - 10, 20}));
}
