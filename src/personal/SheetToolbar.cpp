/*
 * Draws a bar with a cancel button at the left and a done button at the right; each calls the
 * action it was given on touch-up. layoutSubviews keeps both pinned to the bar's edges at full
 * height.
 */
#include "personal/SheetToolbar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {
constexpr ui::Color kBarColor = ui::Color::rgb(247, 247, 247);
constexpr double kItemWidth = 70;
constexpr double kItemMargin = 6;
constexpr double kItemFontSize = 17;

// Both items share the bold 17-point system-blue title. Only the alignment differs, and it pushes
// each title toward its own edge.
ui::Button* makeItem(const QString& title, std::function<void()> action,
                     ui::ContentHorizontalAlignment alignment) {
    auto* button = new ui::Button;
    button->setTitle(title);
    button->setTitleColor(ui::Color::systemBlueColor());
    button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(kItemFontSize));
    button->setContentHorizontalAlignment(alignment);
    button->addTarget(std::move(action), ui::ControlEvent::TouchUpInside);
    return button;
}
} // namespace

SheetToolbar::SheetToolbar(const ui::Rect& frame, const QString& cancelTitle,
                           const QString& doneTitle, std::function<void()> cancel,
                           std::function<void()> done)
    : ui::View(frame) {
    setBackgroundColor(kBarColor);
    cancel_ = makeItem(cancelTitle, std::move(cancel), ui::ContentHorizontalAlignment::Left);
    cancel_->setObjectName(QStringLiteral("sheetCancelButton"));
    done_ = makeItem(doneTitle, std::move(done), ui::ContentHorizontalAlignment::Right);
    done_->setObjectName(QStringLiteral("sheetDoneButton"));
    addSubview(cancel_);
    addSubview(done_);
    // Called once here so the buttons get their frames right away.
    layoutSubviews();
}

void SheetToolbar::layoutSubviews() {
    const double h = bounds().height();
    cancel_->setFrame({kItemMargin, 0, kItemWidth, h});
    // On a 375-point bar the done item starts at 375 − 6 − 70 = 299.
    done_->setFrame({bounds().width() - kItemMargin - kItemWidth, 0, kItemWidth, h});
}
