#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

class Window;

// The desktop window of the app: a fixed 320 x 568 top-level widget that shows the key window
// and, over its top 20 points, the status bar (time and battery, dark or light as the
// application's status bar style says). Created on first use, deleted with the application.
class AppWindow : public QWidget {
    Q_OBJECT

public:
    static AppWindow& shared();
    // Shows `window` (the new key window) in place of the one shown before, which its owner keeps.
    void display(Window* window);
    Window* displayedWindow() const { return window_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppWindow();
    // Tells ns::FirstFrame when the window is about to paint its first frame.
    void watchFirstFrame();
    // Just before that frame paints: lays out what waited for the fonts, then runs the held work.
    static void firstFrameComes();
    class StatusBar;

    QPointer<Window> window_;
    StatusBar* statusBar_ = nullptr;
};

} // namespace ui
