#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace ui {

// A stack of screens under a navigation bar. Only the top screen's view is in the window. A
// pushed screen gets a back button (titled after the screen below) unless it sets a left item of
// its own or hides the back button. With an opaque bar the top view starts below the bar (y 64);
// with a translucent or hidden bar it starts at the top, under the bar.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Answers the screen taken off, or nullptr when only the root is left.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>>
    popToViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                            bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    NavigationBar* navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Places the bar and the top view for the current size (containers call it after resizing).
    void layoutContent();

protected:
    void loadView() override;
    std::vector<ViewController*> appearingChildren() const override;

private:
    void transition(const std::shared_ptr<ViewController>& from,
                    const std::shared_ptr<ViewController>& to, bool animated,
                    const std::function<void()>& changeStack);
    void refreshBar();

    QPointer<NavigationBar> bar_;
    bool barHidden_ = false;
};

} // namespace ui
