/*
 * Draws the shell's tab bar: the constructor lays a 0.5-point hair line as wide as the main screen
 * across the top. addTabBarButton appends tagged buttons, held by QPointer, and lays them out
 * again. A touch only reaches the delegate, and selection is drawn only when something calls
 * setClickedIndex.
 */
#include "app/SCTabBar.h"

#include "app/SCTabBarButton.h"
#include "common/widgets/AppColors.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kHairLine = 0.5;
} // namespace

SCTabBar::SCTabBar() {
    auto* line = new ui::Label({0, 0, ui::Screen::mainScreen().bounds().width(), kHairLine});
    line->setBackgroundColor(AppColors::hairLine);
    addSubview(line);
}

// Buttons whose QPointer has been cleared because the button was destroyed are left out.
std::vector<SCTabBarButton*> SCTabBar::buttons() const {
    std::vector<SCTabBarButton*> list;
    for (const auto& b : buttons_)
        if (b)
            list.push_back(b);
    return list;
}

void SCTabBar::addTabBarButton(ui::TabBarItem* item) {
    auto* button = new SCTabBarButton;
    // The tag is the button's index at insertion, so the third button gets tag 2; the delegate's
    // from and to values and setClickedIndex depend on this.
    button->setTag(int(buttons_.size()));
    button->setItem(item);
    addSubview(button);
    buttons_.emplace_back(button);
    button->addTarget([this, button] { buttonOnClick(button); }, ui::ControlEvent::TouchDown);
    setupBtnFrame();
    // The first button is reported to the delegate at once, with from 0 because nothing is
    // selected yet; it is drawn selected only if the delegate calls setClickedIndex.
    if (buttons_.size() == 1)
        buttonOnClick(button);
}

void SCTabBar::buttonOnClick(SCTabBarButton* button) {
    if (auto* delegate = delegate_.get())
        delegate->tabBarSelectedButtonfromTo(this, selectedButton_ ? selectedButton_->tag() : 0,
                                             button->tag());
}

void SCTabBar::setClickedIndex(int index) {
    // An index out of range, or one whose button no longer exists, leaves the current selection
    // unchanged.
    if (index < 0 || index >= int(buttons_.size()) || !buttons_[std::size_t(index)])
        return;
    if (selectedButton_) {
        selectedButton_->setSelected(false);
        selectedButton_->setBackgroundColor(ui::Color::whiteColor());
    }
    SCTabBarButton* button = buttons_[std::size_t(index)];
    button->setSelected(true);
    button->setBackgroundColor(ui::Color::grayColor());
    selectedButton_ = button;
}

void SCTabBar::layoutSubviews() {
    setupBtnFrame();
}

void SCTabBar::setupBtnFrame() {
    const auto list = buttons();
    if (list.empty())
        return;
    // For example, four buttons on a 320-point bar are each 80 wide, at x 0, 80, 160 and 240,
    // starting 0.5 below the top so the hair line shows.
    const double w = bounds().width() / double(list.size());
    const double h = bounds().height();
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->setFrame({double(i) * w, kHairLine, w, h});
}
