#pragma once

#include <QString>
#include <memory>

// The full-screen loading overlay that PMHttpTool shows around a request. The screen layer
// installs the real one; without one, showing and hiding do nothing.
class LoadingOverlay {
public:
    virtual ~LoadingOverlay() = default;
    virtual void showHUDViewWithtitle(const QString& title) = 0;
    virtual void hideHUDView() = 0;

    static void install(std::shared_ptr<LoadingOverlay> overlay);
    static void show(const QString& title);
    static void hide();
};
