#pragma once

#include "platform/ui/View.h"

#include <vector>

namespace ui {

// The top of a view tree that the screen shows. The key window is the one the app window
// displays; overlays (loading overlay, alerts, sheets, menus) are its direct subviews above the
// root screen's view. Whoever creates a window owns it.
class Window : public View {
    Q_OBJECT

public:
    explicit Window(const Rect& frame);
    Window();
    ~Window() override;

    static Window* keyWindow();
    // Every window that exists, oldest first.
    static std::vector<Window*> windows();

    // Makes this the key window and shows it in the app window.
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

signals:
    void becameKey();
};

} // namespace ui
