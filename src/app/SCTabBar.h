#pragma once

#include "app/SCTabBarButton.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>
#include <vector>

namespace ui {
class Button;
class TabBarItem;
} // namespace ui
class SCTabBar;
class SCTabBarButton;

class SCTabBarDelegate {
public:
    virtual ~SCTabBarDelegate() = default;
    // A touch-down on a tab's button: the tag of the selected button and of the touched one.
    virtual void tabBarSelectedButtonfromTo(SCTabBar* tabBar, int from, int to) = 0;
};

// The shell's own tab bar, laid over the platform's: a hair line on top and one button per tab,
// side by side. It only reports touches; the delegate decides whether a tab opens and then
// redraws the selection through setClickedIndex.
class SCTabBar : public ui::View {
    Q_OBJECT

public:
    SCTabBar();

    SCTabBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(SCTabBarDelegate* delegate) { delegate_ = delegate; }
    // The buttons in tab order (tag = index).
    std::vector<SCTabBarButton*> buttons() const;
    ui::Button* selectedButton() const { return selectedButton_; }

    // Adds the button of the next tab; the first one is selected at once through the delegate.
    void addTabBarButton(ui::TabBarItem* item);
    void buttonOnClick(SCTabBarButton* button);
    // Draws the button at the index as selected (and only that one).
    void setClickedIndex(int index);

    void layoutSubviews() override;

private:
    void setupBtnFrame();

    ui::WeakDelegate<SCTabBarDelegate> delegate_;
    std::vector<QPointer<SCTabBarButton>> buttons_;
    QPointer<ui::Button> selectedButton_;
};
