/*
 * Keeps a registry of all windows and of the key one, and orders each window's direct subviews so
 * screen views stay under overlays. The root and presented screens' views go in through
 * installControllerView, which places each just above the topmost screen view already present. The
 * root's appearance calls run when the window first becomes visible, or when a root arrives in a
 * window already visible.
 */
#include "platform/ui/Window.h"

#include "platform/ui/AppWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionHold.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <algorithm>

namespace ui {

namespace {

QPointer<Window>& keySlot() {
    // A QPointer, so keyWindow reads null once the key window is destroyed.
    static QPointer<Window> key;
    return key;
}

std::vector<Window*>& allWindows() {
    static std::vector<Window*> list;
    return list;
}

} // namespace

Window::Window(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::whiteColor());
    allWindows().push_back(this);
}

Window::Window() : Window(Screen::mainScreen().bounds()) {}

Window::~Window() {
    // Removed here because the list holds plain pointers.
    std::erase(allWindows(), this);
    // The root's screens delete their views (children of this window) while it still stands.
    root_.reset();
}

Window* Window::keyWindow() {
    return keySlot().data();
}

std::vector<Window*> Window::windows() {
    return allWindows();
}

void Window::makeKeyAndVisible() {
    keySlot() = this;
    AppWindow::shared().display(this);
    if (!visible_) {
        visible_ = true;
        if (root_) {
            root_->beginAppearanceTransition(true, false);
            root_->endAppearanceTransition();
        }
    }
    emit becameKey();
}

void Window::installControllerView(View* view) {
    // Views already destroyed are dropped so they no longer count as screen views.
    std::erase_if(controllerViews_, [](const QPointer<View>& v) { return v.isNull(); });
    // Ends one past the last screen view other than `view`: with subviews [root view, overlay], a
    // new screen view gets index 1, in front of the overlay.
    int index = 0;
    const auto subs = subviews();
    for (int i = 0; i < int(subs.size()); ++i)
        if (subs[std::size_t(i)] != view &&
            std::find(controllerViews_.begin(), controllerViews_.end(), subs[std::size_t(i)]) !=
                controllerViews_.end())
            index = i + 1;
    // A view already below that index shifts the later ones down when moved: screen views at 0 and
    // 1 with `view` at 0 give index 2, lowered to 1.
    if (view->superview() == this) {
        const auto own = std::find(subs.begin(), subs.end(), view) - subs.begin();
        if (own < index)
            --index;
    }
    insertSubviewAtIndex(view, index);
    if (std::find(controllerViews_.begin(), controllerViews_.end(), view) == controllerViews_.end())
        controllerViews_.emplace_back(view);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (root_ == controller)
        return;
    if (auto old = std::move(root_)) {
        // Only a root on screen gets disappearance calls, around the removal of its view and those
        // of every screen it presents.
        const bool shown = old->isOnScreen();
        if (shown)
            old->beginAppearanceTransition(false, false);
        for (auto p = old->presented_; p; p = p->presented_)
            ViewController::uninstallView(p->view_);
        ViewController::uninstallView(old->view_);
        if (shown)
            old->endAppearanceTransition();
        ViewController::releaseLater(std::move(old));
    }
    root_ = std::move(controller);
    if (!root_)
        return;
    View* view = root_->view();
    view->setFrame(bounds());
    view->setCovered(false);
    installControllerView(view);
    // The root's view goes under any presented screens' views.
    sendSubviewToBack(view);
    if (visible_) {
        TransitionHold::hold(this);
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

} // namespace ui
