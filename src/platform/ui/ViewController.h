#pragma once

#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class NavigationController;
class TabBarController;

// A screen. Held by std::shared_ptr: containers hold their children, a presenting screen holds
// the one it presents, the window holds its root. The screen owns its root view, built lazily by
// view(): loadView(), then viewDidLoad() (never from the constructor).
//
// Appearance: viewWillAppear / viewDidAppear / viewWillDisappear / viewDidDisappear run when the
// screen comes on or goes off the window (root change, push and pop, tab switch, presentation),
// each once per change, parents before their visible children.
class ViewController : public QObject, public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    View* view();
    bool isViewLoaded() const { return !view_.isNull(); }
    // The root view existed and was destroyed with its window while the screen lives on: the
    // screen's views are gone, and a late answer to one of its requests has nothing to show on.
    bool isViewGone() const { return hadView_ && view_.isNull(); }
    // Replaces the root view (the controller owns it from now on).
    void setView(View* view);

    QString title() const { return title_; }
    // Also the title of the navigation item and the tab item.
    void setTitle(const QString& title);
    NavigationItem* navigationItem() const { return navigationItem_.get(); }
    TabBarItem* tabBarItem() const { return tabBarItem_.get(); }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBar_ = hides; }
    // When the root view is a scroll view (or its first subview is one), its insets take the
    // parts of it that the navigation and tab bars cover.
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { adjustsInsets_ = adjusts; }

    // Containment.
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const {
        return children_;
    }
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Presentation: the presented screen covers the window (above the presenting screens, below
    // overlays) until it is dismissed. Completions run later on the main thread.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen (or its container) presents; on a presented screen that
    // presents nothing, dismisses that screen itself.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    ViewController* presentingViewController() const;

    // Whether the screen is between viewDidAppear and viewWillDisappear.
    bool isVisible() const { return appear_ == Appear::Shown; }

    template <typename T> std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // Appearance transitions, driven by containers and the window.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isOnScreen() const { return appear_ == Appear::Appearing || appear_ == Appear::Shown; }
    // Gives the scroll view of this screen (its root view, or the root view's first subview) the
    // insets of the bars that cover it, when the screen lets that happen (containers call it).
    void adjustScrollInsets(double top, double bottom);

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // The children that appear and disappear with this screen (a stack's top, the selected tab).
    virtual std::vector<ViewController*> appearingChildren() const { return {}; }

    // Containers adopt and drop children; a dropped child is released at the next turn of the
    // event loop, so a screen may close itself from inside its own handlers.
    void adoptChild(const std::shared_ptr<ViewController>& child);
    void dropChild(const ViewController* child);
    // Keeps a controller alive until the current event has been handled.
    static void releaseLater(std::shared_ptr<ViewController> controller);
    // The frame the root view should take when shown full screen in its window.
    static Rect fullScreenFrame();
    // Puts a child's root view into a container view (below `below` when given) or takes it out;
    // the child keeps owning its view.
    static void installView(View* container, View* view, View* below = nullptr);
    static void uninstallView(View* view);

private:
    friend class Window;
    enum class Appear { Hidden, Appearing, Shown, Disappearing };

    ViewController* containmentRoot();
    void showPresented(bool animated, std::function<void()> completion);
    void hidePresented(bool animated, std::function<void()> completion);

    QPointer<View> view_;
    bool hadView_ = false;
    QString title_;
    std::unique_ptr<NavigationItem> navigationItem_;
    std::unique_ptr<TabBarItem> tabBarItem_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    Appear appear_ = Appear::Hidden;
    bool animatedTransition_ = false;
    bool hidesBottomBar_ = false;
    bool adjustsInsets_ = true;
    bool loading_ = false;
    double autoInsetTop_ = 0;
    double autoInsetBottom_ = 0;
};

} // namespace ui
