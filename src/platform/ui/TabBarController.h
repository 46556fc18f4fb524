#pragma once

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked before a tap on the tab bar selects a tab; selections from code are not asked.
    virtual bool tabBarControllerShouldSelectViewController(TabBarController*, ViewController*) {
        return true;
    }
    virtual void tabBarControllerDidSelectViewController(TabBarController*, ViewController*) {}
};

// Tabs of screens (each usually a navigation controller) over a 49-point tab bar. The selected
// tab's view fills the controller's view (under the bar while the bar is translucent). The bar
// hides while the selected stack holds a pushed screen that hides the bottom bar.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    // Adds a tab at the end.
    void addChildViewController(std::shared_ptr<ViewController> controller);

    int selectedIndex() const { return selected_; }
    // Selects a tab from code: no delegate question, the tab bar follows.
    virtual void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    TabBar* tabBar() const { return tabBar_; }
    TabBarControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TabBarControllerDelegate* delegate) { delegate_ = delegate; }

    // A member's tap on tab `index` of the platform's bar: asks the delegate, then selects.
    void selectTabFromTabBar(int index);
    // Shows or hides the bar for the selected stack and places the selected view.
    void updateBottomBar();
    // How much of the selected view the bar covers (0 when hidden or opaque).
    double bottomBarOverlap() const;

protected:
    void loadView() override;
    std::vector<ViewController*> appearingChildren() const override;

private:
    void layoutContent();
    void refreshItems();

    QPointer<TabBar> tabBar_;
    WeakDelegate<TabBarControllerDelegate> delegate_;
    int selected_ = 0;
};

} // namespace ui
