/*
 * Builds guide page 1 with the base page's background, its "NF1_Circle%1" images and the circle
 * layout below. On top are an earth image, a person image and a title image. The animation starts
 * the circles, then after one second grows the person upward and slides the title to the centre.
 */
#include "app/NFFirstPageView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"

namespace {
struct Circle {
    double x, y;
    int side;
};
// Each entry gives a circle's position and its square side. Position then size are passed for one
// circle at a time, and `addCircles` is called only after all entries.
constexpr Circle kCircles[] = {{220, 210, 60}, {275, 230, 12}, {250, 290, 40}, {275, 350, 20},
                               {230, 395, 50}, {170, 410, 6},  {265, 470, 12}, {210, 475, 60},
                               {132, 450, 12}, {70, 480, 50},  {42, 435, 20}};
constexpr double kEarthSide = 150;
constexpr double kPersonWidth = 101;
constexpr double kPersonGrownHeight = 239;
constexpr double kPersonGrownY = 90;
// The title starts just off the left edge: x is -253 and the width is 253, so its right edge
// touches 0.
constexpr ui::Rect kTitleStart{-253, 40, 253, 68};
constexpr double kMoveDelay = 1.0;
constexpr double kMoveSeconds = 0.4;
} // namespace

NFFirstPageView::NFFirstPageView(const ui::Rect& frame)
    : CirclesPageView(frame, ui::Color::rgb(52, 69, 97), QStringLiteral("NF1_Circle%1"), true) {
    bigEarthImage_ = imageView(QStringLiteral("NF1_BigEarth"),
                               {designX(33), designY(267), kEarthSide, kEarthSide});
    addSubview(bigEarthImage_);
    personImage_ =
        imageView(QStringLiteral("NF1_Person"), {designX(100), designY(329), kPersonWidth, 0});
    setCenterX(personImage_, bigEarthImage_->center().x);
    addSubview(personImage_);
    titleImage_ = imageView(QStringLiteral("NF1_Title"), kTitleStart);
    addSubview(titleImage_);
    for (const auto& c : kCircles) {
        setupFrameWithPositionX(c.x, c.y);
        addSizeStrWithWidth(c.side, c.side);
    }
    addCircles();
}

void NFFirstPageView::startAnimation() {
    StartAnim(0);
    after(kMoveDelay, [this] {
        ui::Animation::animateWithDuration(kMoveSeconds, [this] {
            ui::Rect person = personImage_->frame();
            person.size.height = kPersonGrownHeight;
            person.origin.y = kPersonGrownY;
            personImage_->setFrame(person);
            setCenterX(titleImage_, W() / 2);
        });
    });
}
