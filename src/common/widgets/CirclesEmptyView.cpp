/*
 * Builds an empty-list view on a CirclesPageView with a fixed light background and chained
 * circles. The picture is added first. Then each Circle's design centre and size are appended, and
 * addCircles makes the hidden circle views. The clock and caption are placed from the bottom edge.
 * startAnimation grows circle 0, and the chain grows the rest.
 */
#include "common/widgets/CirclesEmptyView.h"

namespace {
constexpr double kClockAboveBottom = 75;
constexpr double kClockWidth = 16;
constexpr double kClockHeight = 17;
// 16 high around the 10-point line 100 above the bottom, so the 13-point text is not cut.
constexpr double kTextAboveBottom = 103;
constexpr double kTextHeight = 16;
constexpr double kTextSize = 13;
} // namespace

CirclesEmptyView::CirclesEmptyView(const ui::Rect& frame, const QString& circleFormat,
                                   const std::vector<Circle>& circles, const QString& pictureName,
                                   const ui::Rect& picture)
    : CirclesPageView(frame, ui::Color::rgb(245, 245, 249), circleFormat, true) {
    // The picture is added before the circles, so the circles sit above it in the view order.
    picture_ = imageView(pictureName, picture);
    addSubview(picture_);
    // Centres and sizes go into two parallel lists; StartAnim stops at whichever is shorter.
    for (const Circle& c : circles) {
        setupFrameWithPositionX(c.x, c.y);
        addSizeStrWithWidth(c.width, c.height);
    }
    addCircles();

    // On a 568-high view the clock's top lands at 493 and the caption's at 465, just above it.
    auto* clock = imageView(QStringLiteral("NoActivity_Clock"),
                            {0, H() - kClockAboveBottom, kClockWidth, kClockHeight});
    setCenterX(clock, W() / 2);
    addSubview(clock);
    text_ = new ui::Label({0, H() - kTextAboveBottom, W(), kTextHeight});
    text_->setTextColor(ui::Color::lightGrayColor());
    text_->setFont(ui::Font::systemFontOfSize(kTextSize));
    text_->setTextAlignment(ui::TextAlignment::Center);
    text_->setText(QStringLiteral("高额奖励的产品试用活动会显示在这里"));
    addSubview(text_);
}

void CirclesEmptyView::startAnimation() {
    StartAnim(0);
}
