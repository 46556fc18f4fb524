/*
 * Builds guide page three: a person image, a title hidden at kTitleStart, the circles listed in
 * kCircles and a gold-coins image, each added as a subview in that order. Each circle in the table
 * is handed to the base class in two calls before addCircles runs once. startAnimation calls
 * StartAnim(0), then waits kMoveDelay and, inside a kMoveSeconds animation block, shows the title
 * and sets its centre x to W() / 2.
 */
#include "app/NFThirdPageView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"

namespace {
struct Circle {
    double x, y;
    int width, height;
};
constexpr Circle kCircles[] = {{55, 450, 22, 18},  {42, 295, 18, 18},  {80, 190, 17, 13},
                               {285, 164, 26, 21}, {275, 325, 18, 19}, {260, 425, 34, 28},
                               {260, 205, 94, 41}};
// With x -190 and width 190, the title's right edge sits at x 0, so it starts left of the frame's
// origin and is hidden until the animation moves it.
constexpr ui::Rect kTitleStart{-190, 60, 190, 83};
constexpr ui::Size kCoinsSize{177, 45};
constexpr double kCoinsFromBottom = 130;
constexpr double kMoveDelay = 1.0;
constexpr double kMoveSeconds = 0.4;
} // namespace

NFThirdPageView::NFThirdPageView(const ui::Rect& frame)
    : CirclesPageView(frame, ui::Color::rgb(255, 197, 106), QStringLiteral("NF3_Circle%1"), true) {
    personImage_ = imageView(QStringLiteral("NF3_Person"),
                             {100, H() - designY(367), designX(170), designY(217)});
    setCenterX(personImage_, W() / 2);
    addSubview(personImage_);
    titleImage_ = imageView(QStringLiteral("NF3_Title"), kTitleStart);
    titleImage_->setHidden(true);
    addSubview(titleImage_);
    // For each circle, in table order, its position goes through setupFrameWithPositionX and then
    // its size through addSizeStrWithWidth, before addCircles is called once.
    for (const auto& c : kCircles) {
        setupFrameWithPositionX(c.x, c.y);
        addSizeStrWithWidth(c.width, c.height);
    }
    addCircles();
    // The x is W() / 2 minus half the 177-point width (88.5), and the top sits 130 points above
    // H().
    goldCoinsImage_ = imageView(QStringLiteral("NF3_GoldCoins"),
                                {W() / 2 - kCoinsSize.width / 2, H() - kCoinsFromBottom,
                                 kCoinsSize.width, kCoinsSize.height});
    addSubview(goldCoinsImage_);
}

void NFThirdPageView::startAnimation() {
    StartAnim(0);
    // The title stays hidden for one second, then is revealed and recentred inside a 0.4-second
    // animation block.
    after(kMoveDelay, [this] {
        ui::Animation::animateWithDuration(kMoveSeconds, [this] {
            titleImage_->setHidden(false);
            setCenterX(titleImage_, W() / 2);
        });
    });
}
