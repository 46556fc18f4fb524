/*
 * Builds one white form row when it is constructed: a half-point hair line along the bottom, the
 * title, a value field that ignores touches until enabled, and on the right a change mark under a
 * full-height tap area. A tap on that area reaches the delegate only while one is still set.
 * setShowRightImage shows or hides the mark and the tap area together.
 */
#include "rewards/CommonCellBGView.h"

#include "common/widgets/AppColors.h"

namespace {
constexpr double kTitleX = 15;
constexpr double kTitleWidth = 65;
// The field starts 5 points after the title ends: 15 + 65 + 5 = 85.
constexpr double kFieldX = kTitleX + kTitleWidth + 5;
constexpr double kTextY = 10;
constexpr double kTextHeight = 35;
constexpr double kTapWidth = 60;
} // namespace

CommonCellBGView::CommonCellBGView(const ui::Rect& frame) : View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    const double w = frame.width();
    const double h = frame.height();
    // Fills the row's last half point; in a 55-high row it sits at y 54.5.
    auto* line = new ui::Label({0, h - 0.5, w, 0.5});
    line->setBackgroundColor(AppColors::hairLine);
    addSubview(line);

    titleLabel_ = new ui::Label({kTitleX, kTextY, kTitleWidth, kTextHeight});
    titleLabel_->setFont(ui::Font::systemFontOfSize(15));
    titleLabel_->setTextColor(ui::Color::blackColor());
    addSubview(titleLabel_);

    detailTextfield_ = new ui::TextField({kFieldX, kTextY, w - kFieldX, kTextHeight});
    detailTextfield_->setTextColor(ui::Color::lightGrayColor());
    detailTextfield_->setFont(ui::Font::systemFontOfSize(14));
    detailTextfield_->setUserInteractionEnabled(false);
    addSubview(detailTextfield_);

    // Centred vertically: for h 55 its top is at (55 - 18) / 2 = 18.5, and its right edge ends 15
    // points from the row's right edge.
    rightImageView_ = new ui::ImageView({w - 38, (h - 18) / 2, 23, 18});
    rightImageView_->setImage(ui::Image::imageNamed(QStringLiteral("profileChange")));
    addSubview(rightImageView_);

    button_ = new ui::Button({w - kTapWidth, 0, kTapWidth, h});
    button_->setObjectName(QStringLiteral("changeButton"));
    button_->addTarget(
        [this] {
            // The delegate is held weakly; once it is gone, a tap does nothing.
            if (auto* d = delegate_.get())
                d->onClickedProfielToChangeBtn();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(button_);
}

void CommonCellBGView::setTitle(const QString& title) {
    titleLabel_->setText(title);
}

void CommonCellBGView::setDetail(const QString& detail) {
    detailTextfield_->setText(detail);
}

void CommonCellBGView::setTextFieldEnabled(bool enabled) {
    detailTextfield_->setUserInteractionEnabled(enabled);
}

void CommonCellBGView::setShowRightImage(bool show) {
    rightImageView_->setHidden(!show);
    // Disabled as well as hidden, so the hidden area takes no taps.
    button_->setEnabled(show);
    button_->setHidden(!show);
}
