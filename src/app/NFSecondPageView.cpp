/*
 * Builds guide page 2 on the base page with a green background and its "NF2_Circle%1" images. A
 * person image stands near the bottom, and nine circles are placed from the table below. A hidden
 * title and a hidden wallet image wait off-page. The animation starts the circles, then after one
 * second shows the title sliding to the centre and the wallet dropping into place.
 */
#include "app/NFSecondPageView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"

#include <cmath>

namespace {
struct Circle {
    double x, y;
    int width, height;
};
// Circle 4 stands at half the screen width; its x is filled in by the page.
constexpr Circle kCircles[] = {{102, 340, 11, 11}, {90, 310, 20, 20},  {103, 265, 35, 35},
                               {0, 190, 131, 131}, {70, 140, 22, 8},   {260, 157, 40, 11},
                               {60, 225, 45, 13},  {270, 350, 73, 17}, {260, 290, 94, 41}};
constexpr int kHalfWidthCircle = 3;
constexpr ui::Rect kTitleStart{-225, 50, 225, 45};
constexpr ui::Size kWalletSize{66, 64};
constexpr double kMoveDelay = 1.0;
constexpr double kMoveSeconds = 0.4;
} // namespace

NFSecondPageView::NFSecondPageView(const ui::Rect& frame)
    : CirclesPageView(frame, ui::Color::rgb(141, 216, 150), QStringLiteral("NF2_Circle%1"), true) {
    const double personHeight = designY(221);
    personImage_ = imageView(QStringLiteral("NF2_Person"),
                             {100, H() - 70 - personHeight, designX(117), personHeight});
    setCenterX(personImage_, W() / 2);
    addSubview(personImage_);
    titleImage_ = imageView(QStringLiteral("NF2_Title"), kTitleStart);
    titleImage_->setHidden(true);
    addSubview(titleImage_);
    for (int i = 0; i < int(std::size(kCircles)); ++i) {
        const Circle& c = kCircles[i];
        // The table's x for circle index 3 is ignored in favour of half the width, rounded down.
        // For a width of 320 that circle stands at 160.
        setupFrameWithPositionX(i == kHalfWidthCircle ? std::floor(W() / 2) : c.x, c.y);
        addSizeStrWithWidth(c.width, c.height);
    }
    addCircles();
    // The wallet is added after `addCircles`, so it lies above the circles. It starts one wallet
    // height above the top and 24 points right of the centre line.
    walletImage_ =
        imageView(QStringLiteral("NF2_Circle10"),
                  {W() / 2 + 24, -kWalletSize.height, kWalletSize.width, kWalletSize.height});
    walletImage_->setHidden(true);
    addSubview(walletImage_);
}

void NFSecondPageView::startAnimation() {
    StartAnim(0);
    after(kMoveDelay, [this] {
        ui::Animation::animateWithDuration(kMoveSeconds, [this] {
            titleImage_->setHidden(false);
            walletImage_->setHidden(false);
            setCenterX(titleImage_, W() / 2);
            ui::Rect wallet = walletImage_->frame();
            // Only y changes, so the wallet falls straight down from its start to the
            // `designY(190)` value.
            wallet.origin.y = designY(190);
            walletImage_->setFrame(wallet);
        });
    });
}
