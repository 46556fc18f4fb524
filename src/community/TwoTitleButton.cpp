/*
 * Lays out a button with a subtitle label: the title rect comes from the bounds, not the content
 * rect, and the label is placed on every layout pass after the button's own.
 */
#include "community/TwoTitleButton.h"

#include "common/widgets/AppLook.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kTitleTop = 10;
constexpr double kSubTitleBelowMiddle = 6;
constexpr double kSubTitleHeight = 15;
constexpr double kSubTitleSize = 11;
} // namespace

TwoTitleButton::TwoTitleButton(const ui::Rect& frame) : Button(frame) {
    subTitleLabel_ = new ui::Label;
    subTitleLabel_->setFont(AppLook::numberFont(kSubTitleSize));
    subTitleLabel_->setTextColor(ui::Color::lightGrayColor());
    subTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(subTitleLabel_);
}

ui::Rect TwoTitleButton::titleRectForContentRect(const ui::Rect&) const {
    const ui::Rect b = bounds();
    return {0, kTitleTop, b.width(), b.height() / 2};
}

// For a height of 60, the title spans y 10 to 40 and the subtitle spans y 36 to 51.
void TwoTitleButton::layoutSubviews() {
    Button::layoutSubviews();
    const ui::Rect b = bounds();
    subTitleLabel_->setFrame(
        {0, b.height() / 2 + kSubTitleBelowMiddle, b.width(), kSubTitleHeight});
}
