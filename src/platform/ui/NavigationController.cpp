/*
 * NavigationController keeps a stack of child controllers and shows only the top one's view, under
 * a bar it owns. Every change to the stack goes through transition(), in this order: load the
 * incoming view, start the appearance events when on screen, change the stack through the
 * callback, swap the installed views, lay out again, refresh the bar, tell the tab bar, and end
 * the appearance events. layoutContent() keeps the bar in front and places the top view either
 * under the bar or below it.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/TabBarController.h"
#include "platform/ui/TransitionHold.h"

#include <QDebug>
#include <algorithm>

namespace ui {

namespace {

// Lays out the stack whenever the container's size changes.
class StackView : public View {
public:
    StackView(const Rect& frame, std::function<void()> onLayout)
        : View(frame), onLayout_(std::move(onLayout)) {}
    // Each layout of the container is handed back to the controller's layoutContent().
    void layoutSubviews() override { onLayout_(); }

private:
    std::function<void()> onLayout_;
};

} // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : bar_(new NavigationBar) {
    if (root)
        adoptChild(root);
}

NavigationController::~NavigationController() {
    // A bar with a superview is left to that view; a bar never added to one is deleted here.
    if (bar_ && !bar_->superview())
        delete bar_.data();
}

void NavigationController::loadView() {
    auto* stack = new StackView(fullScreenFrame(), [this] { layoutContent(); });
    stack->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    setView(stack);
    stack->addSubview(bar_);
    // Only the top screen's view goes into the hierarchy.
    if (auto top = topViewController())
        installView(stack, top->view(), bar_);
    layoutContent();
    refreshBar();
}

std::vector<ViewController*> NavigationController::appearingChildren() const {
    // Only the top screen hears appearance events passed down from this container.
    if (auto top = topViewController())
        return {top.get()};
    return {};
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    // A screen presented over the top one counts as the visible screen.
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated,
                                      const std::function<void()>& changeStack) {
    if (to && to != from)
        to->view(); // loads before the old screen hears that it goes
    // No appearance events are sent off screen, or when the top screen does not change.
    const bool onScreen = isOnScreen() && from != to;
    if (onScreen) {
        TransitionHold::hold(view());
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    // The stack changes between the begin and end events, so the handlers of those events see the
    // new stack.
    changeStack();
    if (isViewLoaded() && from != to) {
        if (from)
            uninstallView(from->isViewLoaded() ? from->view() : nullptr);
        if (to)
            installView(view(), to->view(), bar_);
    }
    if (isViewLoaded()) {
        layoutContent();
        refreshBar();
    }
    if (TabBarController* tabs = tabBarController())
        tabs->updateBottomBar();
    if (onScreen) {
        if (from)
            from->endAppearanceTransition();
        if (to)
            to->endAppearanceTransition();
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated) {
    if (!controller)
        return;
    const auto& stack = childViewControllers();
    if (std::find(stack.begin(), stack.end(), controller) != stack.end()) {
        qWarning() << "a screen cannot be pushed onto a stack that already holds it";
        return;
    }
    auto from = topViewController();
    transition(from, controller, animated, [&] { adoptChild(controller); });
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // A copy is taken because dropping children changes the stack. popped stays alive through the
    // returned pointer.
    const auto stack = childViewControllers();
    // The root screen is never popped.
    if (stack.size() < 2)
        return nullptr;
    auto popped = stack.back();
    transition(popped, stack[stack.size() - 2], animated, [&] { dropChild(popped.get()); });
    return popped;
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToViewController(const std::shared_ptr<ViewController>& controller,
                                          bool animated) {
    const auto stack = childViewControllers();
    const auto it = std::find(stack.begin(), stack.end(), controller);
    // Nothing happens when the target is not in the stack or is already on top.
    if (it == stack.end() || it + 1 == stack.end())
        return {};
    // The popped screens are kept in stack order. For the stack A B C D, popping to B returns C D,
    // and the transition runs from D to B.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
    transition(stack.back(), controller, animated, [&] {
        for (const auto& p : popped)
            dropChild(p.get());
    });
    return popped;
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToRootViewControllerAnimated(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.empty())
        return {};
    return popToViewController(stack.front(), animated);
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    const auto old = childViewControllers();
    auto from = topViewController();
    auto to = controllers.empty() ? nullptr : controllers.back();
    transition(from, to, animated, [&] {
        // Screens missing from the new list are dropped. Each kept screen is then dropped and
        // adopted again so that the order follows the list: old A B C with new C A ends as C A.
        for (const auto& c : old)
            if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
                dropChild(c.get());
        for (const auto& c : controllers) {
            dropChild(c.get());
            adoptChild(c);
        }
    });
}

// The animation flag is ignored; the bar hides at once.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded())
        layoutContent();
}

void NavigationController::layoutContent() {
    if (!isViewLoaded())
        return;
    const Rect b = view()->bounds();
    bar_->setFrame({0, 0, b.width(), NavigationBar::kHeight});
    bar_->setHidden(barHidden_);
    // The bar stays in front of the top screen's view.
    view()->bringSubviewToFront(bar_);
    auto top = topViewController();
    if (!top)
        return;
    // The top view extends under a hidden or translucent bar. With a translucent bar in a
    // 568-point view, the top view fills all 568 points with a 64-point top scroll inset; with an
    // opaque bar it starts at y 64 with a height of 504 and no inset.
    const bool under = barHidden_ || bar_->isTranslucent();
    const double y = under ? 0 : NavigationBar::kHeight;
    top->view()->setFrame({0, y, b.width(), b.height() - y});
    TabBarController* tabs = tabBarController();
    // The bottom inset is however much the tab bar overlaps.
    const double bottom = tabs ? tabs->bottomBarOverlap() : 0;
    top->adjustScrollInsets(under && !barHidden_ ? NavigationBar::kHeight : 0, bottom);
}

void NavigationController::refreshBar() {
    const auto& stack = childViewControllers();
    if (stack.empty()) {
        bar_->showItem(nullptr, {}, false, {});
        return;
    }
    QString backTitle;
    if (stack.size() > 1) {
        const auto& below = stack[stack.size() - 2];
        const auto backItem = below->navigationItem()->backBarButtonItem();
        // The back button takes its title from the back item of the screen below, else from that
        // screen's title.
        backTitle = backItem ? backItem->title() : below->navigationItem()->title();
    }
    bar_->showItem(stack.back()->navigationItem(), backTitle, stack.size() > 1,
                   [this] { popViewControllerAnimated(true); });
}

} // namespace ui
