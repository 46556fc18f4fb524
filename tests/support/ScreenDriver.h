#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <vector>

namespace ui {
class ActionSheet;
class BarButtonItem;
class Button;
class Label;
class TableView;
class TextField;
class TextView;
} // namespace ui

namespace support {

// Drives screens as a member would, on a fresh key window: find what is shown, tap, type, answer
// alerts, read the navigation, take a screenshot. Finding looks only at views a member could see
// (shown, not covered by a presented screen), front to back, so an alert is found before the
// screen under it. Animations finish at the next turn of the event loop while a driver exists.
class ScreenDriver {
public:
    ScreenDriver();
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    ui::Window* window() const { return window_.get(); }

    // Makes the screen the window's root (it appears) and answers it.
    template <typename T> std::shared_ptr<T> show(std::shared_ptr<T> controller) {
        setRoot(controller);
        return controller;
    }
    void setRoot(std::shared_ptr<ui::ViewController> controller);
    // Puts the screen first in a new navigation controller made the window's root.
    std::shared_ptr<ui::NavigationController>
    showInNavigation(std::shared_ptr<ui::ViewController> controller);
    // Runs pending events and lays out the window.
    void settle() const;

    // Finding. Texts match exactly: a label's text, a button's current title, a text field's text
    // or placeholder, a text view's text.
    ui::View* findText(const QString& text) const;
    std::vector<ui::View*> findAllText(const QString& text) const;
    bool hasText(const QString& text) const { return findText(text) != nullptr; }
    ui::Button* findButton(const QString& title) const;
    ui::Label* findLabel(const QString& text) const;
    ui::TextField* findTextField(const QString& textOrPlaceholder) const;
    ui::View* findByObjectName(const QString& name) const;
    ui::View* findByTag(int tag) const;
    template <typename T> std::vector<T*> findAll() const {
        std::vector<T*> found;
        for (ui::View* v : shownViews())
            if (auto* t = dynamic_cast<T*>(v))
                found.push_back(t);
        return found;
    }

    // Acting. Each answers whether the tap or edit reached something. A tap lands where a finger
    // on the view's centre would: a view under an overlay (the loading overlay, a menu's cover) or
    // outside the screen is not reached.
    bool tap(ui::View* view) const;
    // A tap on `view` that reaches its control's action: where the screen lets no finger through
    // (a loading overlay over it, the control disabled at the first tap), the control's own
    // action runs, as a tap that got through would run it. A control that must not send twice
    // then sends twice unless its tap guard holds.
    void pressThrough(ui::View* view) const;
    // The same for a row of a table (its selection) and for a bar item (its action, also while
    // the item is disabled).
    void pressRowThrough(ui::TableView* table, const ui::IndexPath& path) const;
    void pressThrough(ui::BarButtonItem* item) const;
    bool tapText(const QString& text) const;
    bool tapRow(ui::TableView* table, const ui::IndexPath& path) const;
    // A finger drag from `from` to `to` (points of the window): pressed, moved in `steps` and
    // released through the window, as the window system delivers a drag.
    void drag(ui::Point from, ui::Point to, int steps = 8) const;
    // A tap in two halves, through the window as the window system delivers them: the finger
    // put down on the centre of `view` (false when that is outside the window), and lifted
    // where it went down. A reply or a timer may come between the two.
    bool putFingerOn(const ui::View* view);
    void liftFinger();
    // Types character by character, each through the field's delegate check.
    bool type(ui::TextField* field, const QString& text) const;
    bool type(ui::TextView* view, const QString& text) const;
    // One edit with the whole text, as a paste is.
    bool paste(ui::TextField* field, const QString& text) const;
    // Removes the whole text in one member edit.
    bool clear(ui::TextField* field) const;

    // Alerts and sheets.
    struct AlertInfo {
        QString title;
        QString message;
        QStringList buttons;
        int tag = 0;
    };
    std::optional<AlertInfo> topAlert() const;
    ui::AlertView* topAlertView() const;
    bool waitForAlert(int timeoutMs = 5000,
                      std::source_location where = std::source_location::current()) const;
    bool answerAlert(const QString& buttonTitle) const;
    ui::ActionSheet* topSheet() const;
    bool answerSheet(const QString& buttonTitle) const;

    // Navigation: the screen chain the member sees.
    // The window's root, then each presented screen in order.
    std::vector<std::shared_ptr<ui::ViewController>> presentedChain() const;
    // The navigation controller of the front-most screen (nullptr when it has none).
    ui::NavigationController* visibleNavigationController() const;
    // Titles of that stack, root first.
    QStringList navigationTitles() const;
    // The front-most screen: the top of the front stack, the selected tab, or a presented one.
    std::shared_ptr<ui::ViewController> topController() const;

    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000,
                   std::source_location where = std::source_location::current()) const;

    QImage grab() const;
    bool saveScreenshot(const QString& path) const;
    // Saves the window as <test folder>/<name> and, when POLLMINT_SCREENS_DIR is set (for
    // example to docs/screens), copies it there for readers; the picture saved, or a null
    // image when saving or copying failed.
    QImage keepScreenshot(const QString& name) const;

private:
    std::vector<ui::View*> shownViews() const;
    // Whether a finger on the centre of `view` lands on `receiver` or inside it.
    bool fingerReaches(const ui::View* view, const ui::View* receiver) const;
    // A mouse event at `at` (a point of the window) through the window's handle.
    void sendMouse(QEvent::Type type, ui::Point at, Qt::MouseButtons buttons) const;

    std::unique_ptr<ui::Window> window_;
    std::optional<ui::Point> finger_; // where a finger is down
};

} // namespace support
