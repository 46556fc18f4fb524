#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace ui {

class ViewController;

// The top of a view tree that the screen shows. The key window is the one the app window
// displays. Its direct subviews are, back to front: the root screen's view, the views of
// presented screens, then overlays (loading overlay, alerts, sheets, menus) that callers add with
// addSubview. Whoever creates a window owns it; the window holds its root screen.
class Window : public View {
    Q_OBJECT

public:
    explicit Window(const Rect& frame);
    Window();
    ~Window() override;

    static Window* keyWindow();
    // Every window that exists, oldest first.
    static std::vector<Window*> windows();

    // Makes this the key window and shows it in the app window; the root screen appears.
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // The old root leaves the window and is released once the current event has been handled,
    // with every screen it holds or presents and their views.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Screen views go below the overlays (used by presentation).
    void installControllerView(View* view);

signals:
    void becameKey();

private:
    std::shared_ptr<ViewController> root_;
    std::vector<QPointer<View>> controllerViews_;
    bool visible_ = false;
};

} // namespace ui
