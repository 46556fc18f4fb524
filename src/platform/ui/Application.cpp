/*
 * Implements the process-wide application object. Window queries pass straight to Window's
 * statics, and setters store state and emit the signals the status bar listens to. URL opening is
 * logged before a handler decides, and reset() emits statusBarChanged so a shown status bar
 * repaints.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Window.h"

namespace ui {

Application& Application::sharedApplication() {
    // Allocated once and never deleted, so the returned reference stays valid through static
    // destruction.
    static Application* app = new Application; // lives as long as the process
    return *app;
}

Window* Application::keyWindow() const {
    return Window::keyWindow();
}

std::vector<Window*> Application::windows() const {
    return Window::windows();
}

void Application::setApplicationState(ApplicationState state) {
    // A repeated state emits nothing, so listeners see only real changes.
    if (state_ == state)
        return;
    state_ = state;
    emit applicationStateChanged(state);
}

void Application::setStatusBarStyle(StatusBarStyle style, bool) {
    statusBarStyle_ = style;
    emit statusBarChanged();
}

void Application::setStatusBarHidden(bool hidden, bool) {
    statusBarHidden_ = hidden;
    emit statusBarChanged();
}

bool Application::openURL(const QUrl& url) {
    // The address is recorded even when no handler is set or the handler refuses it.
    opened_.push_back(url);
    return openHandler_ ? openHandler_(url) : false;
}

bool Application::canOpenURL(const QUrl& url) const {
    if (canOpenHandler_)
        return canOpenHandler_(url);
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void Application::reset() {
    opened_.clear();
    openHandler_ = nullptr;
    canOpenHandler_ = nullptr;
    state_ = ApplicationState::Active;
    statusBarStyle_ = StatusBarStyle::Default;
    badge_ = 0;
    statusBarHidden_ = false;
    networkActivity_ = false;
    emit statusBarChanged();
}

} // namespace ui
