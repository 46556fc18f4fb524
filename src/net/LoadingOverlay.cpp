/*
 * Holds one process-wide overlay in a function-local static. show and hide forward to it and do
 * nothing while none is installed.
 */
#include "net/LoadingOverlay.h"

namespace {
std::shared_ptr<LoadingOverlay>& installed() {
    static std::shared_ptr<LoadingOverlay> overlay;
    return overlay;
}
} // namespace

void LoadingOverlay::install(std::shared_ptr<LoadingOverlay> overlay) {
    installed() = std::move(overlay);
}

void LoadingOverlay::show(const QString& title) {
    // The shared_ptr copy keeps the overlay alive for the call, even if install replaces it
    // meanwhile.
    if (auto overlay = installed())
        overlay->showHUDViewWithtitle(title);
}

void LoadingOverlay::hide() {
    if (auto overlay = installed())
        overlay->hideHUDView();
}
