/*
 * Shapes one button of the custom tab bar. The constructor sets grey title on white, white on grey
 * when selected, and adds a hidden square badge. setItem copies the item's title and normal and
 * selected images. For the questionnaire tag, it also watches two stored counts that can reveal
 * the badge. The overridden rects split the height between image and title, and layoutSubviews
 * places the badge near the top right of centre.
 */
#include "app/SCTabBarButton.h"

#include "common/records/StoredCount.h"
#include "common/widgets/UIImageExtension.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr double kTitleFontSize = 11;
constexpr double kImageTop = 3;
constexpr double kImageShare = 0.6; // of the button's height
constexpr double kTitleRaise = 5;
constexpr double kBadgeSide = 7;
constexpr double kBadgeOffsetX = 8;
constexpr double kBadgeTop = 3;
constexpr ui::Color kBadgeColor = ui::Color::rgb(246, 83, 90);

} // namespace

SCTabBarButton::SCTabBarButton() : ui::Button({}, ui::ButtonType::Custom) {
    titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    titleLabel()->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    imageView()->setContentMode(ui::ContentMode::Center);
    setTitleColor(ui::Color::grayColor());
    setTitleColor(ui::Color::whiteColor(), ui::ControlState::Selected);
    setBackgroundImage(UIImageExtension::imageWithColor(ui::Color::whiteColor()));
    setBackgroundImage(UIImageExtension::imageWithColor(ui::Color::grayColor()),
                       ui::ControlState::Selected);

    auto* badge = new ui::Button({}, ui::ButtonType::Custom);
    badge->setBackgroundImage(UIImageExtension::imageWithColor(kBadgeColor));
    badge->setHidden(true);
    badge->setObjectName(QStringLiteral("tabBadge"));
    addSubview(badge);
    badgeBtn_ = badge;
}

void SCTabBarButton::setItem(ui::TabBarItem* item) {
    item_ = item;
    if (!item)
        return;
    setTitle(item->title());
    setImage(item->image());
    setImage(item->selectedImage(), ui::ControlState::Selected);
    // The tag is read here, so it must be set before setItem; SCTabBar::addTabBarButton calls
    // setTag first.
    if (tag() != SurveyTabTag)
        return;
    auto& store = ns::UserDefaults::standardUserDefaults();
    for (const QString& key : {keys::survey_num, keys::survey_pc_num})
        store.addObserver(this, key,
                          [this](const std::optional<ns::DefaultsValue>&,
                                 const std::optional<ns::DefaultsValue>& newValue) {
                              // Any write whose value reads as a positive count reveals the badge;
                              // nothing in this class hides it again.
                              if (StoredCount::intValue(newValue) > 0 && badgeBtn_)
                                  badgeBtn_->setHidden(false);
                          });
}

// With a height of 49, the image rect runs from y 3 with height 29.4, ending at 32.4.
ui::Rect SCTabBarButton::imageRectForContentRect(const ui::Rect&) const {
    const ui::Size size = bounds().size;
    return {0, kImageTop, size.width, size.height * kImageShare};
}

ui::Rect SCTabBarButton::titleRectForContentRect(const ui::Rect&) const {
    const ui::Size size = bounds().size;
    // With a height of 49, the title starts at 24.4 (29.4 minus 5) and gets the remaining 24.6
    // points, so it overlaps the image rect by 8 points.
    const double top = size.height * kImageShare - kTitleRaise;
    return {0, top, size.width, size.height - top};
}

void SCTabBarButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    if (!badgeBtn_)
        return;
    // On an 80-wide button the 7-point badge sits at x 48 and y 3; a radius of half the side with
    // masking makes it a round dot.
    badgeBtn_->setFrame({bounds().width() / 2 + kBadgeOffsetX, kBadgeTop, kBadgeSide, kBadgeSide});
    badgeBtn_->setCornerRadius(kBadgeSide / 2);
    badgeBtn_->setMasksToBounds(true);
    // Raised on every layout so the button's image and title views never draw over the badge.
    bringSubviewToFront(badgeBtn_);
}
