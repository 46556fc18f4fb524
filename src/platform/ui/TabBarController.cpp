/*
 * Owns the child controllers as tabs plus one TabBar, keeps selected_ as the index of the shown
 * tab, and swaps the selected child's view in and out of its own root view. A change of tab runs
 * in a fixed order: load the new view, begin both appearance transitions, uninstall the old view
 * and install the new one, update the bottom bar, then end both transitions. updateBottomBar and
 * every layout pass of the root view end in layoutContent, which pins the bar to the bottom and
 * sizes the selected view under or above it. Taps on the bar go through selectTabFromTabBar, where
 * the delegate may refuse them.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace ui {

namespace {

// Root view that hands every layout pass to a callback, here the controller's layoutContent.
class TabsView : public View {
public:
    TabsView(const Rect& frame, std::function<void()> onLayout)
        : View(frame), onLayout_(std::move(onLayout)) {}
    void layoutSubviews() override { onLayout_(); }

private:
    std::function<void()> onLayout_;
};

} // namespace

// The bar is made with the controller but has no superview until loadView adds it.
TabBarController::TabBarController() : tabBar_(new TabBar) {
    tabBar_->setOnTap([this](int index) { selectTabFromTabBar(index); });
}

// A bar that was never put in a view has no parent to delete it, so the controller does; once
// inside the root view, it goes with that view.
TabBarController::~TabBarController() {
    if (tabBar_ && !tabBar_->superview())
        delete tabBar_.data();
}

void TabBarController::loadView() {
    auto* root = new TabsView(fullScreenFrame(), [this] { layoutContent(); });
    root->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    setView(root);
    root->addSubview(tabBar_);
    // A tab chosen before the view loaded is shown now.
    if (auto selected = selectedViewController())
        installView(root, selected->view(), tabBar_);
    updateBottomBar();
}

std::vector<ViewController*> TabBarController::appearingChildren() const {
    if (auto selected = selectedViewController())
        return {selected.get()};
    return {};
}

void TabBarController::refreshItems() {
    std::vector<TabBarItem*> items;
    for (const auto& c : childViewControllers()) {
        TabBarItem* item = c->tabBarItem();
        // A stack without an item of its own shows its first screen's.
        auto* nav = dynamic_cast<NavigationController*>(c.get());
        // Only a navigation controller whose own item has neither title nor image borrows the item
        // of its bottom screen; an empty stack keeps its own item.
        if (nav && item->title().isEmpty() && item->image().isNull() &&
            !nav->viewControllers().empty())
            item = nav->viewControllers().front()->tabBarItem();
        items.push_back(item);
    }
    tabBar_->setItems(items);
    // Sets the bar's selection again after its buttons change, so its highlight matches selected_.
    tabBar_->setSelectedIndex(selected_);
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                          bool) {
    auto from = selectedViewController();
    const bool onScreen = isOnScreen();
    // The outgoing tab is told it will disappear only while the controller is on screen.
    if (onScreen && from)
        from->beginAppearanceTransition(false, false);
    if (from && from->isViewLoaded())
        uninstallView(from->view());
    // Walks a copy of the child list, so dropping children does not disturb the loop.
    for (const auto& c : std::vector(childViewControllers()))
        dropChild(c.get());
    for (const auto& c : controllers)
        adoptChild(c);
    // The old index is kept when it still fits, otherwise clamped: index 3 with two new tabs
    // becomes 1, and no tabs gives 0.
    selected_ = controllers.empty() ? 0 : std::clamp(selected_, 0, int(controllers.size()) - 1);
    refreshItems();
    auto to = selectedViewController();
    if (onScreen && to)
        to->beginAppearanceTransition(true, false);
    if (isViewLoaded() && to)
        installView(view(), to->view(), tabBar_);
    updateBottomBar();
    // Both transitions end only after the views are swapped and the bar is placed.
    if (onScreen) {
        if (from)
            from->endAppearanceTransition();
        if (to)
            to->endAppearanceTransition();
    }
}

// The short path runs only when a tab is already selected and the new controller has no parent.
// Otherwise the whole list is set again, which also installs a selected tab.
void TabBarController::addChildViewController(std::shared_ptr<ViewController> controller) {
    // A tab added after the selected one leaves it where it is: the bar alone gains a button.
    if (selectedViewController() && controller && !controller->parentViewController()) {
        adoptChild(controller);
        refreshItems();
        return;
    }
    auto list = childViewControllers();
    list.push_back(std::move(controller));
    setViewControllers(std::move(list));
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    const auto& list = childViewControllers();
    // Returns null when there are no tabs or selected_ is out of range.
    if (selected_ < 0 || selected_ >= int(list.size()))
        return nullptr;
    return list[std::size_t(selected_)];
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& c) {
    const auto& list = childViewControllers();
    const auto it = std::find(list.begin(), list.end(), c);
    // A controller that is not one of the tabs is ignored.
    if (it != list.end())
        setSelectedIndex(int(it - list.begin()));
}

void TabBarController::setSelectedIndex(int index) {
    const auto& list = childViewControllers();
    if (index < 0 || index >= int(list.size()))
        return;
    auto from = selectedViewController();
    auto to = list[std::size_t(index)];
    // The index and the bar are set before the same-tab check, so selecting the current tab again
    // still brings the bar in line.
    selected_ = index;
    tabBar_->setSelectedIndex(index);
    if (from == to)
        return;
    if (isViewLoaded())
        to->view(); // loads before the old tab hears that it goes
    const bool onScreen = isOnScreen();
    if (onScreen) {
        from->beginAppearanceTransition(false, false);
        to->beginAppearanceTransition(true, false);
    }
    if (isViewLoaded()) {
        // A tab whose view never loaded passes null to uninstallView.
        uninstallView(from->isViewLoaded() ? from->view() : nullptr);
        installView(view(), to->view(), tabBar_);
    }
    updateBottomBar();
    if (onScreen) {
        from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
}

void TabBarController::selectTabFromTabBar(int index) {
    const auto& list = childViewControllers();
    if (index < 0 || index >= int(list.size()))
        return;
    auto target = list[std::size_t(index)];
    // The delegate may refuse a tap; then neither the selection nor the did-select call happens.
    if (delegate_ && !delegate_->tabBarControllerShouldSelectViewController(this, target.get()))
        return;
    setSelectedIndex(index);
    if (delegate_)
        delegate_->tabBarControllerDidSelectViewController(this, target.get());
}

void TabBarController::updateBottomBar() {
    bool hide = false;
    if (auto* nav = dynamic_cast<NavigationController*>(selectedViewController().get())) {
        // The stack's root screen is skipped: only a pushed screen that asks to hide the bottom
        // bar hides it.
        const auto& stack = nav->viewControllers();
        hide = std::any_of(stack.begin() + (stack.empty() ? 0 : 1), stack.end(),
                           [](const auto& c) { return c->hidesBottomBarWhenPushed(); });
    }
    tabBar_->setHidden(hide);
    layoutContent();
}

double TabBarController::bottomBarOverlap() const {
    // An opaque bar takes its 49 points out of the selected view's height, so it overlaps nothing.
    return tabBar_->isHidden() || !tabBar_->isTranslucent() ? 0 : TabBar::kHeight;
}

void TabBarController::layoutContent() {
    if (!isViewLoaded())
        return;
    const Rect b = view()->bounds();
    // The bar sits on the bottom 49 points of the root view and is raised above the tab's view on
    // every pass.
    tabBar_->setFrame({0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight});
    view()->bringSubviewToFront(tabBar_);
    auto selected = selectedViewController();
    if (!selected)
        return;
    const bool covers = !tabBar_->isHidden() && !tabBar_->isTranslucent();
    // The selected view runs under a visible translucent bar and stops above an opaque one: a
    // 568-high root gives 519 with an opaque bar and 568 otherwise.
    selected->view()->setFrame({0, 0, b.width(), b.height() - (covers ? TabBar::kHeight : 0)});
    // A navigation controller lays out its own stack; any other screen gets its scroll insets set
    // to the bar overlap.
    if (auto* nav = dynamic_cast<NavigationController*>(selected.get()))
        nav->layoutContent();
    else
        selected->adjustScrollInsets(0, bottomBarOverlap());
}

} // namespace ui
