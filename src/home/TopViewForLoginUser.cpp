/*
 * Lays out the member header top-down once, at construction. Coin, caption, counter, invite button
 * and hint are each placed under the previous item and centred on the width. The rise label is
 * placed from the right edge instead. The counter starts from the balance in the settings store
 * and forwards taps to the weak delegate. Only the counter, the rise label and the invite button
 * are kept for the owner. For the sizes here: coin 30..55, caption 65..95, counter 100..150,
 * invite 165..195, hint 205..225.
 */
#include "home/TopViewForLoginUser.h"

#include "common/records/StoredCount.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "common/widgets/NSStringExtension.h"
#include "home/HomeLook.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/CountingLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kCoinTop = 30;
constexpr ui::Size kCoinSize{30, 25};
constexpr ui::Size kCaptionSize{100, 30};
constexpr double kCaptionFontSize = 13;
constexpr ui::Rect kAddLabelFromRight{120, 65, 100, 20}; // x is measured from the right edge
constexpr double kAddFontSize = 30;
constexpr double kNumHeight = 50;
constexpr ui::Size kInviteSize{120, 30};
constexpr double kInviteFontSize = 13;
constexpr ui::Size kHintSize{130, 20};
constexpr double kHintFontSize = 11;

// Moves only the x of the centre, so it must follow setting the frame's size.
void centre(ui::View* view, double width) {
    view->setCenter({width / 2, view->center().y});
}
} // namespace

TopViewForLoginUser::TopViewForLoginUser(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    setupSubViews();
}

void TopViewForLoginUser::setupSubViews() {
    const double w = frame().width();

    auto* coin = new ui::ImageView(ui::Rect{0, kCoinTop, kCoinSize.width, kCoinSize.height});
    coin->setImage(ui::Image::imageNamed(QStringLiteral("GrayGoldCoin")));
    addSubview(coin);
    // For w = 320 the 30-wide coin ends at x 145.
    centre(coin, w);

    auto* caption =
        new ui::Label({0, coin->frame().maxY() + 10, kCaptionSize.width, kCaptionSize.height});
    caption->setText(QStringLiteral("金币总余额"));
    caption->setFont(ui::Font::systemFontOfSize(kCaptionFontSize));
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setTextColor(ui::Color::lightGrayColor());
    addSubview(caption);
    centre(caption, w);

    // For w = 320 the label spans x 200..300 and y 65..85, beside the caption on the right. It
    // starts empty for the owner to fill.
    auto* add = new ui::Label({w - kAddLabelFromRight.x(), kAddLabelFromRight.y(),
                               kAddLabelFromRight.width(), kAddLabelFromRight.height()});
    add->setFont(AppLook::numberFont(kAddFontSize));
    add->setTextColor(AppColors::red);
    add->setTextAlignment(ui::TextAlignment::Left);
    add->setObjectName(QStringLiteral("addLabel"));
    addSubview(add);
    addLabel_ = add;

    // The counter already spans the full width from x 0, so it needs no centring.
    auto* num = new kit::CountingLabel({0, caption->frame().maxY() + 5, w, kNumHeight});
    num->setFont(ui::Font::fontWithName(HomeLook::kCounterFontName, HomeLook::kCounterFontSize));
    num->setTextColor(AppColors::red);
    num->setTextAlignment(ui::TextAlignment::Center);
    num->setFormat(QStringLiteral("%d"));
    num->setMethod(kit::CountingMethod::Linear);
    // Read once here; later changes to the stored value do not reach the label unless the owner
    // sets it.
    const auto stored = ns::UserDefaults::standardUserDefaults().stringForKey(keys::survey_point);
    num->setText(
        NSStringExtension::decimalStyleFormatterStringFromInt(StoredCount::intValue(stored)));
    // Touches are enabled so the tap recognizer on the counter can fire.
    num->setUserInteractionEnabled(true);
    num->addTapGestureRecognizer([this] { onClickedNumLabel(); });
    num->setObjectName(QStringLiteral("numLabel"));
    addSubview(num);
    numLabel_ = num;

    auto* invite =
        new ui::Button({0, num->frame().maxY() + 15, kInviteSize.width, kInviteSize.height});
    invite->setTitle(QStringLiteral("邀请好友"));
    invite->setTitleColor(ui::Color::whiteColor());
    invite->titleLabel()->setFont(ui::Font::systemFontOfSize(kInviteFontSize));
    invite->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    invite->setBackgroundColor(AppColors::red);
    // Half of the 30 height makes the ends fully round, and clipping keeps the red background
    // inside them.
    invite->setCornerRadius(kInviteSize.height / 2);
    invite->setClipsToBounds(true);
    addSubview(invite);
    centre(invite, w);
    // No action is attached here; the owner adds it through inviteBtn().
    inviteBtn_ = invite;

    auto* hint = new ui::Label({0, invite->frame().maxY() + 10, kHintSize.width, kHintSize.height});
    hint->setText(QStringLiteral("快速获取金币小秘密！"));
    hint->setFont(ui::Font::systemFontOfSize(kHintFontSize));
    hint->setTextAlignment(ui::TextAlignment::Center);
    hint->setTextColor(ui::Color::lightGrayColor());
    addSubview(hint);
    centre(hint, w);

    auto* line =
        new ui::View({0, HomeLook::kHeaderHeight - HomeLook::kHairLine, w, HomeLook::kHairLine});
    line->setBackgroundColor(AppColors::hairLine);
    addSubview(line);
}

// It is public, so the owner can also trigger the same delegate call; without a delegate it does
// nothing.
void TopViewForLoginUser::onClickedNumLabel() {
    if (auto* delegate = delegate_.get())
        delegate->onClickedNumOfGoldCoin();
}
