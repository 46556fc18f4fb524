/*
 * Builds a white, red-bordered menu of two stacked entries split by a red line, each entry
 * carrying a small red dot made by addBadgeNummberButtonForButton. The entries and dots are kept
 * in fields. makeEntry gives each entry red text on white, swapped to white on red while
 * highlighted.
 */
#include "home/InviteMenuView.h"

#include "common/widgets/AppColors.h"
#include "common/widgets/UIImageExtension.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kEntryHeight = 42;
constexpr double kSeparator = 0.5;
constexpr double kTitleFontSize = 12;
constexpr double kDotInsetFromRight = 25;
constexpr double kDotTop = 15;
constexpr double kDotSide = 5;
constexpr double kBorder = 0.5;

ui::Button* makeEntry(const ui::Rect& frame, const QString& title) {
    auto* button = new ui::Button(frame);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    button->setTitleColor(AppColors::red);
    button->setBackgroundImage(UIImageExtension::imageWithColor(ui::Color::whiteColor()));
    button->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    button->setBackgroundImage(UIImageExtension::imageWithColor(AppColors::red),
                               ui::ControlState::Highlighted);
    return button;
}
} // namespace

InviteMenuView::InviteMenuView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    setupSubViews();
    setBorderWidth(kBorder);
    setBorderColor(AppColors::red);
}

void InviteMenuView::setupSubViews() {
    const double w = frame().width();
    firstBtn_ = makeEntry({0, 0, w, kEntryHeight}, QStringLiteral("邀请"));
    addSubview(firstBtn_);
    // Each entry is 42 high with the 0.5-pt line between them, so the second entry starts at 42.5
    // and the pair ends at 84.5.
    auto* separator = new ui::View({0, kEntryHeight, w, kSeparator});
    separator->setBackgroundColor(AppColors::red);
    addSubview(separator);
    secondBtn_ = makeEntry({0, kEntryHeight + kSeparator, w, kEntryHeight}, QStringLiteral("分享"));
    addSubview(secondBtn_);
    badgeBtnForfirstBtn_ = addBadgeNummberButtonForButton(firstBtn_);
    badgeBtnForsecondBtn_ = addBadgeNummberButtonForButton(secondBtn_);
}

ui::Button* InviteMenuView::addBadgeNummberButtonForButton(ui::Button* button) {
    // The dot is placed in the entry's own coordinates, 25 pt in from its right edge and 15 pt
    // down. For a 100-wide entry it sits at x 75.
    auto* dot =
        new ui::Button({button->frame().width() - kDotInsetFromRight, kDotTop, kDotSide, kDotSide});
    dot->setBackgroundColor(ui::Color::clearColor());
    dot->setBackgroundImage(UIImageExtension::imageWithColor(AppColors::red));
    dot->setTitleColor(ui::Color::whiteColor());
    dot->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(kTitleFontSize));
    // A corner radius of half the 5-pt side, with clipping, rounds the square into a circle.
    dot->setCornerRadius(kDotSide / 2);
    dot->setClipsToBounds(true);
    dot->setObjectName(QStringLiteral("menuDot"));
    // The dot is added to the entry itself, so it moves with the entry.
    button->addSubview(dot);
    return dot;
}
