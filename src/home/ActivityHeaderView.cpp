/*
 * Builds one activity page with a fixed layout centred on the screen's width, and forwards its
 * three buttons' taps to a weakly held delegate. Each button's target calls report with a member
 * of ActivityHeaderDelegate. Taps made while no delegate is set are dropped. setActivityHeaderM
 * only copies the record and writes the three texts, so the layout never changes with it.
 */
#include "home/ActivityHeaderView.h"

#include "common/widgets/AppColors.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kPageHeight = 95;
} // namespace

ActivityHeaderView::ActivityHeaderView() {
    const double w = ui::Screen::mainScreen().bounds().width();

    subjectLabel_ = new ui::Label({15, 10, w - 30, 18});
    subjectLabel_->setFont(ui::Font::systemFontOfSize(15));
    subjectLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The label is as wide as the screen less 30, so centring it at w / 2 keeps its x at 15. Only
    // the date label's centring moves it, to x = w / 2 − 100.
    subjectLabel_->setCenter({w / 2, subjectLabel_->center().y});
    addSubview(subjectLabel_);

    dateLabel_ = new ui::Label({50, 33, 200, 20});
    dateLabel_->setTextAlignment(ui::TextAlignment::Center);
    dateLabel_->setFont(ui::Font::systemFontOfSize(11));
    dateLabel_->setTextColor(ui::Color::lightGrayColor());
    dateLabel_->setCenter({w / 2, dateLabel_->center().y});
    addSubview(dateLabel_);

    // Right-aligned in the 100 points left of centre, while the coin starts 5 points right of
    // centre, so the amount and the coin meet in the middle.
    numOfCoinsLabel_ = new ui::Label({w / 2 - 100, 53, 100, 20});
    numOfCoinsLabel_->setTextColor(AppColors::red);
    numOfCoinsLabel_->setFont(ui::Font::fontWithName(QStringLiteral("Helvetica Bold"), 15));
    numOfCoinsLabel_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(numOfCoinsLabel_);

    auto* coin = new ui::ImageView({w / 2 + 5, 58, 13, 11});
    coin->setImage(ui::Image::imageNamed(QStringLiteral("GoldCoinIcon")));
    addSubview(coin);

    auto* caption = new ui::Label({50, 76, w - 100, 15});
    caption->setText(QStringLiteral("查看详情"));
    caption->setFont(ui::Font::systemFontOfSize(11));
    caption->setTextColor(AppColors::red);
    caption->setTextAlignment(ui::TextAlignment::Center);
    addSubview(caption);

    // The left button shows the SlideToRight image and the right one SlideToLeft; each reports the
    // callback named for its side.
    slideToLeftBtn_ = new ui::Button({10, 20, 30, 50});
    slideToLeftBtn_->setImage(ui::Image::imageNamed(QStringLiteral("SlideToRight")));
    slideToLeftBtn_->addTarget([this] { report(&ActivityHeaderDelegate::onClickedSlideToLeft); },
                               ui::ControlEvent::TouchUpInside);
    addSubview(slideToLeftBtn_);

    slideToRight_ = new ui::Button({w - 40, 20, 30, 50});
    slideToRight_->setImage(ui::Image::imageNamed(QStringLiteral("SlideToLeft")));
    slideToRight_->addTarget([this] { report(&ActivityHeaderDelegate::onClickedSlideToRight); },
                             ui::ControlEvent::TouchUpInside);
    addSubview(slideToRight_);

    // Added last so it lies above the labels: a transparent strip 100 points wide over the page's
    // full 95-point height, centred, that catches taps on the middle of the page.
    toDetailBtn_ = new ui::Button({0, 0, 100, kPageHeight});
    toDetailBtn_->setBackgroundColor(ui::Color::clearColor());
    toDetailBtn_->setCenter({w / 2, kPageHeight / 2});
    toDetailBtn_->setObjectName(QStringLiteral("toDetailBtn"));
    toDetailBtn_->addTarget([this] { report(&ActivityHeaderDelegate::onClickedSlideToDetail); },
                            ui::ControlEvent::TouchUpInside);
    addSubview(toDetailBtn_);
}

void ActivityHeaderView::report(void (ActivityHeaderDelegate::*action)()) {
    // One helper serves all three buttons through a member-function pointer, and it calls nothing
    // while get() gives no delegate.
    if (auto* delegate = delegate_.get())
        (delegate->*action)();
}

void ActivityHeaderView::setActivityHeaderM(const PMActivityHeaderM& activity) {
    activityHeaderM_ = activity;
    subjectLabel_->setText(activity.subject);
    // Start and end are joined by an em dash, so "A" and "B" give "A—B".
    dateLabel_->setText(QStringLiteral("%1—%2").arg(activity.start_date, activity.end_date));
    numOfCoinsLabel_->setText(activity.reward);
}
