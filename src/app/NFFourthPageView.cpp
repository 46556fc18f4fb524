/*
 * Builds the guide's last page on the base page with a red background, its "NF4_Circle%1" images
 * and one large circle. Two gift images wait above the top edge, and a title waits hidden off the
 * left. Four tappable items are added. The log-in and sign-up buttons each call their own delegate
 * method. The "look around" text and its arrow share a single handler. The animation drops the
 * gifts at 0.2 s and shows and centres the title at 0.4 s.
 */
#include "app/NFFourthPageView.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr ui::Color kBackground = ui::Color::rgb(246, 83, 90);
constexpr ui::Color kChoiceBackground = ui::Color::rgb(255, 244, 98);
constexpr ui::Color kChoiceTitle = ui::Color::rgb(246, 83, 90);
constexpr double kChoiceFontSize = 14;
constexpr double kChoiceCorner = 4;
constexpr double kChoiceHeight = 40;
constexpr double kChoicesFromBottom = 95;
constexpr double kChoiceMargin = 15;
constexpr double kBrowseFontSize = 15;
constexpr ui::Rect kTitleStart{-288, 60, 288, 46};
constexpr double kGift1Y = 127;
constexpr double kGift2Y = 95;
constexpr double kGiftsDelay = 0.2;
constexpr double kTitleDelay = 0.4;
constexpr double kMoveSeconds = 0.4;
} // namespace

NFFourthPageView::NFFourthPageView(const ui::Rect& frame)
    : CirclesPageView(frame, kBackground, QStringLiteral("NF4_Circle%1"), false) {
    // Each gift's y is minus its own height, so it starts just above the page's top edge.
    giftImage1_ = imageView(QStringLiteral("NF4_Gift1"), {designX(25), -66, 43, 66});
    addSubview(giftImage1_);
    giftImage2_ = imageView(QStringLiteral("NF4_Gift2"), {designX(255), -58, 40, 58});
    addSubview(giftImage2_);
    titleImage_ = imageView(QStringLiteral("NF4_Title"), kTitleStart);
    titleImage_->setHidden(true);
    addSubview(titleImage_);
    setupFrameWithPositionX(160, 284);
    addSizeStrWithWidth(288, 290);
    addCircles();

    // Splits the width into two equal buttons with three margins. For a width of 320, half is (320
    // − 45) / 2 = 137.5. Log-in then spans 15–152.5 and sign-up spans 167.5–305, leaving 15 on the
    // right.
    const double half = (W() - 3 * kChoiceMargin) / 2;
    loginButton_ = makeChoice(QStringLiteral("登 录"), QStringLiteral("NF4_Login"),
                              {kChoiceMargin, H() - kChoicesFromBottom, half, kChoiceHeight});
    loginButton_->addTarget(
        [this] {
            // The delegate is read at tap time through the weak pointer. If it is unset or gone,
            // the tap does nothing.
            if (auto* d = delegate_.get())
                d->onClickedNFLogin();
        },
        ui::ControlEvent::TouchUpInside);
    registerButton_ =
        makeChoice(QStringLiteral("注 册"), QStringLiteral("NF4_Register"),
                   {half + 2 * kChoiceMargin, H() - kChoicesFromBottom, half, kChoiceHeight});
    registerButton_->addTarget(
        [this] {
            if (auto* d = delegate_.get())
                d->onClickedNFRegister();
        },
        ui::ControlEvent::TouchUpInside);

    // One handler serves both the text button and the arrow, so both always report the same
    // choice.
    const auto doNothing = [this] {
        if (auto* d = delegate_.get())
            d->onClickedNFDoNothing();
    };
    browseButton_ = new ui::Button({W() - 90, H() - 45, 60, 20});
    browseButton_->setTitle(QStringLiteral("随便看看"));
    browseButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(kBrowseFontSize));
    browseButton_->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    browseButton_->setBackgroundColor(ui::Color::clearColor());
    browseButton_->addTarget(doNothing, ui::ControlEvent::TouchUpInside);
    addSubview(browseButton_);

    arrowImage_ = imageView(QStringLiteral("NF4_DoNothing"), {W() - 30, H() - 43, 16, 16});
    // User interaction is enabled so the tap recognizer on the image receives touches.
    arrowImage_->setUserInteractionEnabled(true);
    arrowImage_->addTapGestureRecognizer(doNothing);
    arrowImage_->setObjectName(QStringLiteral("doNothingArrow"));
    addSubview(arrowImage_);
}

// Adds the styled button to the page itself; callers only keep the returned pointer.
ui::Button* NFFourthPageView::makeChoice(const QString& title, const QString& imageName,
                                         const ui::Rect& frame) {
    auto* button = new ui::Button(frame);
    button->setTitle(title);
    button->setImage(ui::Image::imageNamed(imageName));
    button->setBackgroundColor(kChoiceBackground);
    button->setTitleColor(kChoiceTitle);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kChoiceFontSize));
    button->setCornerRadius(kChoiceCorner);
    // Clipping lets the 4-point corner radius cut the yellow background.
    button->setClipsToBounds(true);
    // Shifts the image 8 points left of its default place beside the title.
    button->setImageEdgeInsets({0, -8, 0, 0});
    addSubview(button);
    return button;
}

void NFFourthPageView::startAnimation() {
    StartAnim(0);
    after(kGiftsDelay, [this] {
        ui::Animation::animateWithDuration(kMoveSeconds, [this] {
            // Final y for each gift, moved within one animation block so both fall together.
            const std::pair<ui::ImageView*, double> gifts[] = {{giftImage1_, kGift1Y},
                                                               {giftImage2_, kGift2Y}};
            for (const auto& [gift, y] : gifts) {
                ui::Rect f = gift->frame();
                f.origin.y = y;
                gift->setFrame(f);
            }
        });
    });
    after(kTitleDelay, [this] {
        ui::Animation::animateWithDuration(kMoveSeconds, [this] {
            // Shown inside the animation block, so the title appears as it slides from the left to
            // the centre.
            titleImage_->setHidden(false);
            setCenterX(titleImage_, W() / 2);
        });
    });
}
