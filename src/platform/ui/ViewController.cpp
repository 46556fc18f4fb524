/*
 * Implements the screen controller: lazy building of the root view, containment of child screens,
 * the appearance state machine, and presentation of one screen over another. Presentation links
 * are kept on the containment root, read and written through containmentRoot(), so a screen inside
 * a container presents and dismisses for its outermost container. Showing or hiding a presented
 * screen runs the begin transitions of both screens, then moves the views, then the end
 * transitions, so will-callbacks come before the change and did-callbacks after it. Dropped
 * children and dismissed screens go through releaseLater, which keeps them alive until the current
 * event is handled.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TransitionHold.h"
#include "platform/ui/Window.h"

#include <QDebug>
#include <algorithm>

namespace ui {

ViewController::ViewController()
    : navigationItem_(std::make_unique<NavigationItem>()),
      tabBarItem_(std::make_unique<TabBarItem>()) {}

// Clears the back pointers so a presented screen or child that outlives this controller keeps no
// pointer to it.
ViewController::~ViewController() {
    if (presented_)
        presented_->presenting_ = nullptr;
    for (const auto& child : children_)
        child->parent_ = nullptr;
    // view_ is a QPointer, so if the window already destroyed the root view, data() is null and
    // nothing is deleted twice.
    delete view_.data();
}

View* ViewController::view() {
    // loading_ stops re-entry: a loadView or viewDidLoad that calls view() gets the current view_,
    // possibly null, instead of recursing.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        // A loadView override that sets no view still gets a plain full-screen root before
        // viewDidLoad runs.
        if (!view_)
            setView(new View(fullScreenFrame()));
        viewDidLoad();
        loading_ = false;
    }
    return view_.data();
}

void ViewController::loadView() {
    auto* root = new View(fullScreenFrame());
    root->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    setView(root);
}

void ViewController::setView(View* view) {
    if (view_ == view)
        return;
    // The old root view is deleted here, even when it is still shown; passing the current view
    // again returns above and deletes nothing.
    delete view_.data();
    view_ = view;
    if (view) {
        view->ownedByController_ = true;
        hadView_ = true;
    }
}

Rect ViewController::fullScreenFrame() {
    return Screen::mainScreen().bounds();
}

void ViewController::setTitle(const QString& title) {
    title_ = title;
    navigationItem_->setTitle(title);
    tabBarItem_->setTitle(title);
}

// ---- containment ---------------------------------------------------------------------------

NavigationController* ViewController::navigationController() const {
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(p))
            return nav;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* tabs = dynamic_cast<TabBarController*>(p))
            return tabs;
    return nullptr;
}

void ViewController::adoptChild(const std::shared_ptr<ViewController>& child) {
    // A child moving from another container is dropped there first; the caller's shared_ptr keeps
    // it alive. The find keeps a re-adopted child from being listed twice.
    if (child->parent_ && child->parent_ != this)
        child->parent_->dropChild(child.get());
    child->parent_ = this;
    if (std::find(children_.begin(), children_.end(), child) == children_.end())
        children_.push_back(child);
}

void ViewController::dropChild(const ViewController* child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const auto& c) { return c.get() == child; });
    if (it == children_.end())
        return;
    // The reference is copied before erasing so the child is not destroyed inside this call, which
    // may run from the child's own handler.
    auto kept = *it;
    children_.erase(it);
    kept->parent_ = nullptr;
    releaseLater(std::move(kept));
}

void ViewController::releaseLater(std::shared_ptr<ViewController> controller) {
    // The empty block owns the last reference; the controller is destroyed when the queued block
    // runs and is discarded.
    if (controller)
        ns::Dispatch::main([kept = std::move(controller)] {});
}

ViewController* ViewController::containmentRoot() {
    ViewController* c = this;
    while (c->parent_)
        c = c->parent_;
    return c;
}

void ViewController::installView(View* container, View* view, View* below) {
    if (!container || !view)
        return;
    // `below` counts only when it is already a subview of the container; otherwise the view goes
    // on top.
    if (below && below->superview() == container)
        container->insertSubviewBelowSubview(view, below);
    else
        container->addSubview(view);
}

void ViewController::uninstallView(View* view) {
    if (view)
        view->detachFromSuperview();
}

void ViewController::adjustScrollInsets(double top, double bottom) {
    if (!adjustsInsets_ || !view_)
        return;
    // Only the root view or its first (backmost) subview is looked at.
    auto* scroll = qobject_cast<ScrollView*>(view_.data());
    if (!scroll) {
        const auto subs = view_->subviews();
        scroll = subs.empty() ? nullptr : qobject_cast<ScrollView*>(subs.front());
    }
    if (!scroll)
        return;
    // Only the automatic part changes; insets the screen set itself stay.
    EdgeInsets insets = scroll->contentInset();
    // Example: a screen's own top inset of 10, autoInsetTop_ 0 and top 64 give 74; a later call
    // with 44 gives 74 + 44 - 64 = 54, keeping the 10.
    insets.top += top - autoInsetTop_;
    insets.bottom += bottom - autoInsetBottom_;
    autoInsetTop_ = top;
    autoInsetBottom_ = bottom;
    scroll->setContentInset(insets);
    // A scroll view still at offset zero is moved so its content starts below the bar: with
    // insets.top 74 the offset becomes -74.
    if (top > 0 && scroll->contentOffset().y == 0)
        scroll->setContentOffset({scroll->contentOffset().x, -insets.top});
}

// ---- appearance ----------------------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // A repeated begin in the same direction is ignored, so each will-callback runs once per
        // change; a begin in the other direction switches the state.
        if (appear_ == Appear::Appearing || appear_ == Appear::Shown)
            return;
        appear_ = Appear::Appearing;
        // Loads the view first so viewWillAppear can use it.
        view();
        viewWillAppear(animated);
    } else {
        if (appear_ == Appear::Hidden || appear_ == Appear::Disappearing)
            return;
        appear_ = Appear::Disappearing;
        viewWillDisappear(animated);
    }
    animatedTransition_ = animated;
    // Children are visited after their parent's callback, so parents run first.
    for (ViewController* child : appearingChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appear_ == Appear::Appearing) {
        appear_ = Appear::Shown;
        viewDidAppear(animatedTransition_);
    } else if (appear_ == Appear::Disappearing) {
        appear_ = Appear::Hidden;
        viewDidDisappear(animatedTransition_);
    } else {
        // An end with no begin pending does nothing and is not passed to children.
        return;
    }
    for (ViewController* child : appearingChildren())
        child->endAppearanceTransition();
}

// ---- presentation --------------------------------------------------------------------------

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    return const_cast<ViewController*>(this)->containmentRoot()->presented_;
}

ViewController* ViewController::presentingViewController() const {
    return const_cast<ViewController*>(this)->containmentRoot()->presenting_;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller,
                                           bool animated, std::function<void()> completion) {
    if (!controller)
        return;
    // Recorded on the outermost container, so a containment tree presents at most one screen at a
    // time.
    ViewController* host = containmentRoot();
    if (host->presented_) {
        qWarning() << "a screen that already presents another cannot present one more";
        return;
    }
    host->presented_ = controller;
    controller->presenting_ = host;
    controller->showPresented(animated, std::move(completion));
}

void ViewController::showPresented(bool animated, std::function<void()> completion) {
    ViewController* host = presenting_;
    Window* window = host->view_ ? host->view_->uiWindow() : nullptr;
    // Appearance callbacks run only when the host is on screen in a window; otherwise the views
    // are placed without them.
    const bool onScreen = window && host->isOnScreen();
    View* own = view();
    own->setFrame(fullScreenFrame());
    if (onScreen) {
        host->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }
    if (window) {
        TransitionHold::hold(window);
        window->installControllerView(own);
    }
    if (host->view_)
        host->view_->setCovered(true);
    if (onScreen) {
        host->endAppearanceTransition();
        endAppearanceTransition();
    }
    if (completion)
        ns::Dispatch::main(std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated,
                                                   std::function<void()> completion) {
    ViewController* host = containmentRoot();
    if (host->presented_)
        host->presented_->hidePresented(animated, std::move(completion));
    else if (host->presenting_)
        host->hidePresented(animated, std::move(completion));
}

void ViewController::hidePresented(bool animated, std::function<void()> completion) {
    // Holds this screen alive: clearing host->presented_ below may drop the last other owning
    // reference while this call still runs.
    auto kept = shared_from_this();
    // A screen this one presents is dismissed first, without animation or completion.
    if (presented_)
        presented_->hidePresented(false, {});
    ViewController* host = presenting_;
    const bool onScreen = isOnScreen();
    if (onScreen) {
        beginAppearanceTransition(false, animated);
        if (host)
            host->beginAppearanceTransition(true, animated);
    }
    TransitionHold::hold(view_);
    // The root view leaves the window but stays owned by this controller.
    uninstallView(view_);
    if (host && host->view_)
        host->view_->setCovered(false);
    if (onScreen) {
        endAppearanceTransition();
        if (host)
            host->endAppearanceTransition();
    }
    if (host)
        host->presented_ = nullptr;
    presenting_ = nullptr;
    // Gives up the local reference on the main queue, so a screen nothing else holds is destroyed
    // after the current event.
    releaseLater(std::move(kept));
    if (completion)
        ns::Dispatch::main(std::move(completion));
}

} // namespace ui
