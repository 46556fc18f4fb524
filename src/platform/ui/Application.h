#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <vector>

namespace ui {

class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };

// The process-wide application object: the key window, the icon badge, the life-cycle state, the
// status bar's look, and opening outside addresses. Opening is recorded and handed to a handler
// (the desktop app opens web addresses in the browser; tests read what was asked).
class Application : public QObject {
    Q_OBJECT

public:
    static Application& sharedApplication();

    Window* keyWindow() const;
    std::vector<Window*> windows() const;

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number) { badge_ = number < 0 ? 0 : number; }

    ApplicationState applicationState() const { return state_; }
    void setApplicationState(ApplicationState state);

    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    void setNeedsStatusBarAppearanceUpdate() { emit statusBarChanged(); }
    // The status bar's spinning sign of network use (screens show it while a web page loads).
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivity_ = visible; }

    // Answers whether the address was handed on. Without a handler nothing opens (and false).
    bool openURL(const QUrl& url);
    bool canOpenURL(const QUrl& url) const;
    const std::vector<QUrl>& openedURLs() const { return opened_; }
    void setOpenURLHandler(std::function<bool(const QUrl&)> handler) {
        openHandler_ = std::move(handler);
    }
    // Default: web addresses (http, https) only; the apps of outside services are never present.
    void setCanOpenURLHandler(std::function<bool(const QUrl&)> handler) {
        canOpenHandler_ = std::move(handler);
    }

    // Back to a freshly started application (tests).
    void reset();

signals:
    void applicationStateChanged(ApplicationState state);
    void statusBarChanged();

private:
    Application() = default;

    std::vector<QUrl> opened_;
    std::function<bool(const QUrl&)> openHandler_;
    std::function<bool(const QUrl&)> canOpenHandler_;
    ApplicationState state_ = ApplicationState::Active;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    int badge_ = 0;
    bool statusBarHidden_ = false;
    bool networkActivity_ = false;
};

} // namespace ui
