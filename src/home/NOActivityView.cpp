#include "home/NOActivityView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kPictureSide = 101;
constexpr int kCircleSide = 71;
// The circles' centres in the 320 x 568 design.
constexpr std::pair<double, double> kCircles[] = {
    {65, 330}, {55, 200}, {190, 150}, {270, 250}, {220, 355}};
} // namespace

NOActivityView::NOActivityView(const ui::Rect& frame)
    : NFPageView(frame, ui::Color::rgb(245, 245, 249), QStringLiteral("NoActivity_Circle%1"),
                 true) {
    picture_ = imageView(QStringLiteral("NoActivity"), {0, 0, kPictureSide, kPictureSide});
    picture_->setCenter({W() / 2, H() * 260 / 568});
    addSubview(picture_);

    for (const auto& [x, y] : kCircles) {
        setupFrameWithPositionX(x, y);
        addSizeStrWithWidth(kCircleSide, kCircleSide);
    }
    addCircles();

    auto* clock = imageView(QStringLiteral("NoActivity_Clock"), {0, H() - 75, 16, 17});
    setCenterX(clock, W() / 2);
    addSubview(clock);

    // 16 high around the 10-point line at H - 100, so the 13-point text is not cut.
    text_ = new ui::Label({0, H() - 103, W(), 16});
    text_->setTextColor(ui::Color::lightGrayColor());
    text_->setFont(ui::Font::systemFontOfSize(13));
    text_->setTextAlignment(ui::TextAlignment::Center);
    text_->setText(QStringLiteral("高额奖励的产品试用活动会显示在这里"));
    addSubview(text_);
}

void NOActivityView::startAnimation() {
    StartAnim(0);
}
