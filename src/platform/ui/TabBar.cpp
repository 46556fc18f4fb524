/*
 * Lays out a row of buttons, one per tab item, across a bar at the bottom of the screen, and
 * paints the bar's background and top hairline. setItems and setMakesItemButtons both go through
 * rebuild, which keeps the leading buttons that still match their items and makes new ones for the
 * rest. restyle then gives each button its title colours and selected state from tint_ and
 * selected_. Each button listens to its item's changed signal to refresh its title, images and
 * badge. A tap reports its index through onTap_ and leaves the choice of tab to the owner.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <QPainter>

namespace ui {

namespace {
const Color kUnselected = Color::rgb(146, 146, 146);
const Color kBadge = Color::rgb(255, 59, 48);
} // namespace

// The badge is a subview made here and hidden by refresh when the item has no badge value.
// Connecting before the first refresh keeps the button in step with every later change to the
// item.
TabBarButton::TabBarButton(TabBarItem* item) : item_(item) {
    titleLabel()->setFont(Font::systemFontOfSize(10));
    titleLabel()->setTextAlignment(TextAlignment::Center);
    imageView()->setContentMode(ContentMode::Center);
    setAdjustsImageWhenHighlighted(false);
    badge_ = new Label;
    badge_->setBackgroundColor(kBadge);
    badge_->setTextColor(Color::whiteColor());
    badge_->setFont(Font::systemFontOfSize(12));
    badge_->setTextAlignment(TextAlignment::Center);
    badge_->setCornerRadius(9);
    addSubview(badge_);
    connect(item, &TabBarItem::changed, this, &TabBarButton::refresh);
    refresh();
}

void TabBarButton::refresh() {
    setTitle(item_->title());
    setImage(item_->image());
    // An item with no selected image uses its plain image for the selected state too.
    setImage(item_->selectedImage().isNull() ? item_->image() : item_->selectedImage(),
             ControlState::Selected);
    badge_->setText(item_->badgeValue());
    badge_->setHidden(item_->badgeValue().isEmpty());
    setNeedsLayout();
}

Rect TabBarButton::imageRectForContentRect(const Rect& content) const {
    // The image takes a 30-point strip starting 3 points below the content top.
    return {content.x(), content.y() + 3, content.width(), 30};
}

Rect TabBarButton::titleRectForContentRect(const Rect& content) const {
    // The title takes the rest from 33 points down, less one point: a 49-point content height
    // leaves a 15-point strip.
    return {content.x(), content.y() + 33, content.width(), content.height() - 34};
}

void TabBarButton::layoutSubviews() {
    Button::layoutSubviews();
    // The badge is at least 18 wide, otherwise its text width plus 10, and sits 6 points right of
    // the button's centre. It is raised after the base layout so the image and title never cover
    // it.
    const double w = std::max(18.0, badge_->sizeThatFits({0, 0}).width + 10);
    badge_->setFrame({bounds().width() / 2 + 6, 2, w, 18});
    bringSubviewToFront(badge_);
}

// Starts as wide as the main screen and 49 high. The mask lets it stretch with its superview's
// width and stay pinned to the bottom.
TabBar::TabBar() : View({0, 0, Screen::mainScreen().bounds().width(), kHeight}) {
    setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleTopMargin);
}

void TabBar::setItems(const std::vector<TabBarItem*>& items) {
    items_ = items;
    rebuild();
}

std::vector<TabBarButton*> TabBar::buttons() const {
    // Only buttons that still exist and are still in this bar count, so one taken off by other
    // code drops out of layout.
    std::vector<TabBarButton*> list;
    for (const auto& b : buttons_)
        if (b && b->superview() == this)
            list.push_back(b);
    return list;
}

void TabBar::setMakesItemButtons(bool makes) {
    if (makesItemButtons_ == makes)
        return;
    makesItemButtons_ = makes;
    rebuild();
}

void TabBar::rebuild() {
    // The buttons of the leading tabs that are still there as they were stay: a tab added at the
    // end makes one button, not all of them again.
    std::size_t kept = 0;
    // With items A, B, C over buttons A, B, D, the first two stay and D is replaced. With
    // makesItemButtons_ off nothing is kept, so every button is taken off.
    while (makesItemButtons_ && kept < buttons_.size() && kept < items_.size() && buttons_[kept] &&
           buttons_[kept]->superview() == this && buttons_[kept]->item() == items_[kept])
        ++kept;
    for (std::size_t i = kept; i < buttons_.size(); ++i)
        if (buttons_[i])
            buttons_[i]->removeFromSuperview();
    buttons_.resize(kept);
    // New buttons go in at index i among the subviews, beneath views others added to the bar. Each
    // tap lambda captures its index, which stays right because a button whose item moves to
    // another index is made again.
    for (int i = int(kept); makesItemButtons_ && i < int(items_.size()); ++i) {
        auto* button = new TabBarButton(items_[std::size_t(i)]);
        button->addTarget(
            [this, i] {
                if (onTap_)
                    onTap_(i);
            },
            ControlEvent::TouchUpInside);
        insertSubviewAtIndex(button, i);
        buttons_.emplace_back(button);
    }
    restyle();
    // Laid out with the window's next layout pass: tabs added one after another lay the bar out
    // once.
    setNeedsLayout();
}

void TabBar::setSelectedIndex(int index) {
    // The index is not checked; restyle marks no button selected when it is out of range.
    selected_ = index;
    restyle();
}

void TabBar::setTintColor(const Color& color) {
    tint_ = color;
    restyle();
}

void TabBar::setBarTintColor(const Color& color) {
    barTint_ = color;
    update();
}

void TabBar::setBackgroundImage(const Image& image) {
    backgroundImage_ = image;
    update();
}

void TabBar::restyle() {
    for (int i = 0; i < int(buttons_.size()); ++i) {
        TabBarButton* b = buttons_[std::size_t(i)];
        if (!b)
            continue;
        b->setTitleColor(kUnselected);
        b->setTitleColor(tint_, ControlState::Selected);
        b->setSelected(i == selected_);
    }
}

void TabBar::layoutSubviews() {
    const auto list = buttons();
    if (list.empty())
        return;
    // Buttons share the width evenly: 320 wide with four buttons gives 80 each.
    const double w = bounds().width() / double(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->setFrame({double(i) * w, 0, w, bounds().height()});
}

void TabBar::drawRect(QPainter& painter, const Rect& rect) {
    const QRectF area(0, 0, rect.width(), rect.height());
    // A background image wins over the bar tint, and with neither set a fixed light colour is
    // painted.
    if (!backgroundImage_.isNull())
        painter.drawImage(area, backgroundImage_.toQImage());
    else
        painter.fillRect(area, barTint_.value_or(Color::rgb(247, 247, 247)).toQColor());
    // A one-point, partly transparent black line marks the top edge.
    painter.fillRect(QRectF(0, 0, rect.width(), 1), QColor(0, 0, 0, 60));
}

} // namespace ui
