/*
 * Lays out the visitor header top-down in one pass at construction. Each item's y is the previous
 * item's maxY plus a gap, and it is then centred on the view's width. Only the counter and the
 * ticker are kept for the owner to fill later. For the sizes here: icon 30..57, caption 67..97,
 * counter 102..152, ticker 172..232.
 */
#include "home/TopViewForAnonymous.h"

#include "common/widgets/AppColors.h"
#include "home/HomeLook.h"
#include "home/MarqueeListView.h"
#include "platform/kit/CountingLabel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kIconTop = 30;
constexpr ui::Size kIconSize{32, 27};
constexpr ui::Size kCaptionSize{200, 30};
constexpr double kCaptionFontSize = 16;
constexpr double kNumHeight = 50;
constexpr double kNumSideMargin = 20;
constexpr double kTickerHeight = 60;

// Moves only the x of the centre, so the y and size set in the frame beforehand stay.
void centre(ui::View* view, double width) {
    view->setCenter({width / 2, view->center().y});
}
} // namespace

TopViewForAnonymous::TopViewForAnonymous(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    setupSubViews();
}

void TopViewForAnonymous::setupSubViews() {
    const double w = frame().width();

    auto* icon = new ui::ImageView(ui::Rect{0, kIconTop, kIconSize.width, kIconSize.height});
    icon->setImage(ui::Image::imageNamed(QStringLiteral("IconForAnonymous")));
    addSubview(icon);
    // For w = 320 the 32-wide icon ends at x 144.
    centre(icon, w);

    auto* caption =
        new ui::Label({0, icon->frame().maxY() + 10, kCaptionSize.width, kCaptionSize.height});
    caption->setText(QStringLiteral("正在赚奖品的会员已有"));
    caption->setFont(ui::Font::systemFontOfSize(kCaptionFontSize));
    caption->setTextAlignment(ui::TextAlignment::Center);
    caption->setTextColor(ui::Color::lightGrayColor());
    addSubview(caption);
    centre(caption, w);

    auto* num =
        new kit::CountingLabel({0, caption->frame().maxY() + 5, w - kNumSideMargin, kNumHeight});
    num->setFont(ui::Font::fontWithName(HomeLook::kCounterFontName, HomeLook::kCounterFontSize));
    num->setTextColor(AppColors::red);
    num->setTextAlignment(ui::TextAlignment::Center);
    num->setFormat(QStringLiteral("%d"));
    num->setMethod(kit::CountingMethod::Linear);
    // The text stays until the owner gives the counter a number.
    num->setText(QStringLiteral("加载中"));
    // The object name lets the counter be found by name among the subviews.
    num->setObjectName(QStringLiteral("numLabel"));
    addSubview(num);
    centre(num, w);
    numLabel_ = num;

    auto* ticker =
        MarqueeListView::cycleScrollViewWithFrame({0, num->frame().maxY() + 20, w, kTickerHeight});
    ticker->setInfiniteLoop(true);
    // The ticker takes no touches, so taps on it reach whatever lies behind.
    ticker->setUserInteractionEnabled(false);
    ticker->setPageControlStyle(1);
    addSubview(ticker);
    prizeExchangeADView_ = ticker;

    auto* line =
        new ui::View({0, HomeLook::kHeaderHeight - HomeLook::kHairLine, w, HomeLook::kHairLine});
    line->setBackgroundColor(AppColors::hairLine);
    addSubview(line);
}
