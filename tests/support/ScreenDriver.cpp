/*
 * Drives the app's screens in one test window. The constructor resets the screen layer, turns
 * animations off and shows a key window. Finding and tapping calls settle the event loop and
 * layout first. Finding walks the shown views front-first; tapping goes through the checks a
 * finger would meet, the view reachable and topmost at its centre. Navigation queries follow the
 * presented chain from the root controller down through tabs and stacks. Alerts and sheets come
 * from their visible lists, newest last. The destructor drops the window and restores animation
 * speed.
 */
#include "support/ScreenDriver.h"

#include "app/AppDelegate.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace support {

namespace {

// Every screen is shown in the app's own look: red opaque bars with white titles.
void resetScreenLayer() {
    ui::Application::sharedApplication().reset();
    ui::NavigationBar::resetAppearance();
    AppDelegate::applyAppearance();
    ui::Image::clearNamedCache();
}

// The screen that stands in front within a container: the selected tab, a stack's top.
std::shared_ptr<ui::ViewController> frontChild(const std::shared_ptr<ui::ViewController>& c) {
    // Returns null for a screen that is neither a tab shell nor a stack, which ends the descent
    // loops in `topController` and `visibleNavigationController`.
    if (auto* tabs = dynamic_cast<ui::TabBarController*>(c.get()))
        return tabs->selectedViewController();
    if (auto* nav = dynamic_cast<ui::NavigationController*>(c.get()))
        return nav->topViewController();
    return nullptr;
}

// A text field matches on its text or its placeholder. A label that is its button's own title
// label is skipped, so a button's title finds the button once, not twice.
bool matchesText(ui::View* v, const QString& text) {
    if (auto* b = qobject_cast<ui::Button*>(v))
        return b->currentTitle() == text;
    if (auto* l = qobject_cast<ui::Label*>(v)) {
        // A button's own title label is found as the button.
        auto* owner = qobject_cast<ui::Button*>(l->superview());
        return l->text() == text && !(owner && owner->titleLabel() == l);
    }
    if (auto* f = qobject_cast<ui::TextField*>(v))
        return f->text() == text || f->placeholder() == text;
    if (auto* t = qobject_cast<ui::TextView*>(v))
        return t->text() == text;
    return false;
}

} // namespace

ScreenDriver::ScreenDriver() {
    // The static initializer runs once per process, so the reset hook is added only once however
    // many drivers are built.
    static const bool hooked = [] {
        addResetHook(resetScreenLayer);
        return true;
    }();
    (void)hooked;
    // Also run directly, so each driver starts from the app's look whether or not the hook has run
    // yet.
    resetScreenLayer();
    // Duration scale 0 ends transitions within a settle; the destructor sets it back to 1.
    ui::Animation::setDurationScale(0);
    window_ = std::make_unique<ui::Window>();
    window_->makeKeyAndVisible();
}

ScreenDriver::~ScreenDriver() {
    window_.reset();
    ui::Animation::setDurationScale(1);
}

void ScreenDriver::setRoot(std::shared_ptr<ui::ViewController> controller) {
    window_->setRootViewController(std::move(controller));
    settle();
}

std::shared_ptr<ui::NavigationController>
ScreenDriver::showInNavigation(std::shared_ptr<ui::ViewController> controller) {
    auto nav = std::make_shared<ui::NavigationController>(std::move(controller));
    setRoot(nav);
    return nav;
}

void ScreenDriver::settle() const {
    // Events first, so queued work lands; then layout, so frames are current before anything is
    // measured or tapped.
    turnEventLoop();
    window_->layoutIfNeeded();
}

// ---- finding -------------------------------------------------------------------------------

std::vector<ui::View*> ScreenDriver::shownViews() const {
    settle();
    std::vector<ui::View*> found;
    std::function<void(ui::View*)> walk = [&](ui::View* v) {
        // A hidden, nearly transparent or off-window view is dropped together with its whole
        // subtree.
        if (v->isHidden() || v->alpha() < 0.01 || !v->isVisibleInWindow())
            return;
        found.push_back(v);
        auto subs = v->subviews();
        // Subviews are walked last to first, so later subviews come earlier in `found`, and a
        // first match such as `findText`'s is the frontmost.
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            walk(*it);
    };
    auto top = window_->subviews();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        walk(*it);
    return found;
}

std::vector<ui::View*> ScreenDriver::findAllText(const QString& text) const {
    std::vector<ui::View*> found;
    for (ui::View* v : shownViews())
        if (matchesText(v, text))
            found.push_back(v);
    return found;
}

ui::View* ScreenDriver::findText(const QString& text) const {
    const auto all = findAllText(text);
    return all.empty() ? nullptr : all.front();
}

ui::Button* ScreenDriver::findButton(const QString& title) const {
    for (ui::View* v : findAllText(title))
        if (auto* b = qobject_cast<ui::Button*>(v))
            return b;
    return nullptr;
}

ui::Label* ScreenDriver::findLabel(const QString& text) const {
    for (ui::View* v : findAllText(text))
        if (auto* l = qobject_cast<ui::Label*>(v))
            return l;
    return nullptr;
}

ui::TextField* ScreenDriver::findTextField(const QString& textOrPlaceholder) const {
    for (ui::View* v : findAllText(textOrPlaceholder))
        if (auto* f = qobject_cast<ui::TextField*>(v))
            return f;
    return nullptr;
}

ui::View* ScreenDriver::findByObjectName(const QString& name) const {
    for (ui::View* v : shownViews())
        if (v->objectName() == name)
            return v;
    return nullptr;
}

ui::View* ScreenDriver::findByTag(int tag) const {
    for (ui::View* v : shownViews())
        if (v->tag() == tag)
            return v;
    return nullptr;
}

// ---- acting --------------------------------------------------------------------------------

bool ScreenDriver::fingerReaches(const ui::View* view, const ui::View* receiver) const {
    // Converting to nullptr gives window coordinates. The centre, truncated to whole pixels, must
    // lie in the window, and the widget found there must be `receiver` or lie inside it; a view
    // covered by another fails.
    const ui::Rect r = view->convertRectToView(view->bounds(), nullptr);
    const QPoint centre(int(r.midX()), int(r.midY()));
    if (!window_->rect().contains(centre))
        return false;
    for (QWidget* w = window_->childAt(centre); w; w = w->parentWidget())
        if (w == receiver)
            return true;
    return false;
}

bool ScreenDriver::tap(ui::View* view) const {
    settle();
    if (!view || !view->isVisibleInWindow())
        return false;
    // A control under the finger (the view itself or the control it belongs to) takes the tap.
    for (ui::View* v = view; v; v = v->superview())
        if (auto* control = qobject_cast<ui::Control*>(v))
            return control->isReachable() && fingerReaches(view, control) && control->performTap();
    // Otherwise the touch lands on the deepest view that takes touches.
    ui::View* hit = view;
    // Climbs to the nearest ancestor that takes touches; none at all means no tap.
    while (hit && !hit->isUserInteractionEnabled())
        hit = hit->superview();
    if (!hit || !hit->isReachable() || !fingerReaches(view, hit))
        return false;
    // Inside a scroll view the touch goes through `tapContent` at the view's centre in content
    // coordinates.
    for (ui::View* v = hit; v; v = v->superview())
        if (auto* scroll = qobject_cast<ui::ScrollView*>(v)) {
            // Converted into the scroll view, the rectangle is already in content coordinates.
            const ui::Rect r = view->convertRectToView(view->bounds(), scroll);
            return scroll->tapContent(hit, r.center());
        }
    // True only when one of the recognizers took the tap.
    return hit->deliverTapToRecognizers() != nullptr;
}

void ScreenDriver::pressThrough(ui::View* view) const {
    // A real tap comes first. Only a control that the finger cannot reach has its touch-up-inside
    // actions sent directly, with no reachability check.
    if (!view || tap(view))
        return;
    if (auto* control = qobject_cast<ui::Control*>(view))
        control->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

void ScreenDriver::pressRowThrough(ui::TableView* table, const ui::IndexPath& path) const {
    // Falls back to the table's own row tap when the finger cannot reach the row.
    if (table && !tapRow(table, path))
        table->performTapOnRow(path);
}

void ScreenDriver::pressThrough(ui::BarButtonItem* item) const {
    // Calls the item's action directly, without any view being involved.
    if (item && item->action())
        item->action()();
}

bool ScreenDriver::tapText(const QString& text) const {
    return tap(findText(text));
}

bool ScreenDriver::tapRow(ui::TableView* table, const ui::IndexPath& path) const {
    settle();
    if (!table || !table->isReachable())
        return false;
    // Scrolls without animation so the cell exists before it is looked up; a row that does not
    // exist leaves `cell` null below.
    table->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    ui::TableViewCell* cell = table->cellForRowAtIndexPath(path);
    if (!cell || !fingerReaches(cell, table))
        return false;
    // The row's rectangle is in table content coordinates, which is what `tapContent` takes.
    const ui::Rect r = table->rectForRowAtIndexPath(path);
    return table->tapContent(cell->contentView(), r.center());
}

void ScreenDriver::sendMouse(QEvent::Type type, ui::Point at, Qt::MouseButtons buttons) const {
    QWidget* top = window_->window();
    QWindow* handle = top->windowHandle();
    // A window without a native handle receives nothing.
    if (!handle)
        return;
    // `at` is in `window_` coordinates; it is shifted by `window_`'s origin inside its top-level
    // widget, and the global point comes from the handle.
    const QPointF local = window_->mapTo(top, QPointF(0, 0)) + QPointF(at.x, at.y);
    QMouseEvent event(type, local, local, handle->mapToGlobal(local), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QGuiApplication::sendEvent(handle, &event);
    settle();
}

void ScreenDriver::drag(ui::Point from, ui::Point to, int steps) const {
    settle();
    sendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // At least one move. From (0,0) to (100,0) in 4 steps, the moves go to x = 25, 50, 75 and 100
    // before the release.
    steps = std::max(1, steps);
    for (int step = 1; step <= steps; ++step) {
        const double f = double(step) / steps;
        sendMouse(QEvent::MouseMove, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f},
                  Qt::LeftButton);
    }
    sendMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

bool ScreenDriver::putFingerOn(const ui::View* view) {
    settle();
    // Only one finger at a time: a second call fails until `liftFinger`.
    if (!view || finger_)
        return false;
    const ui::Rect r = view->convertRectToView(view->bounds(), nullptr);
    const ui::Point centre = r.center();
    if (!window_->rect().contains(QPoint(int(centre.x), int(centre.y))))
        return false;
    finger_ = centre;
    sendMouse(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    return true;
}

void ScreenDriver::liftFinger() {
    // Clears `finger_` while releasing, so the next `putFingerOn` can press again; with no finger
    // down nothing is sent.
    if (const auto at = std::exchange(finger_, std::nullopt))
        sendMouse(QEvent::MouseButtonRelease, *at, Qt::NoButton);
}

bool ScreenDriver::type(ui::TextField* field, const QString& text) const {
    if (!field || !field->isReachable() || !field->becomeFirstResponder())
        return false;
    bool all = true;
    for (const QChar c : text) {
        // Inserting a character can destroy the field, for example when it closes its screen; the
        // QPointer notices and typing stops with false.
        QPointer<ui::TextField> alive(field);
        // Typing goes on past a rejected character, but `all` keeps the rejection.
        all = field->insertText(QString(c)) && all;
        if (!alive)
            return false;
    }
    return all;
}

bool ScreenDriver::type(ui::TextView* view, const QString& text) const {
    if (!view || !view->isReachable() || !view->becomeFirstResponder())
        return false;
    bool all = true;
    for (const QChar c : text)
        all = view->insertText(QString(c)) && all;
    return all;
}

bool ScreenDriver::paste(ui::TextField* field, const QString& text) const {
    if (!field || !field->isReachable() || !field->becomeFirstResponder())
        return false;
    // Inserts the whole text in one call, where `type` inserts one character at a time.
    return field->insertText(text);
}

bool ScreenDriver::clear(ui::TextField* field) const {
    if (!field || !field->isReachable() || !field->becomeFirstResponder())
        return false;
    // Replaces the range from 0 over the text's length with nothing.
    return field->replaceRange({0, int(field->text().size())}, {});
}

// ---- alerts --------------------------------------------------------------------------------

ui::AlertView* ScreenDriver::topAlertView() const {
    const auto alerts = ui::AlertView::visibleAlerts();
    // The back of the visible list is taken as the alert in front.
    return alerts.empty() ? nullptr : alerts.back();
}

std::optional<ScreenDriver::AlertInfo> ScreenDriver::topAlert() const {
    ui::AlertView* alert = topAlertView();
    if (!alert)
        return std::nullopt;
    return AlertInfo{alert->title(), alert->message(), alert->buttonTitles(), alert->tag()};
}

bool ScreenDriver::waitForAlert(int timeoutMs, std::source_location where) const {
    return waitUntil([this] { return topAlertView() != nullptr; }, timeoutMs, where);
}

bool ScreenDriver::answerAlert(const QString& buttonTitle) const {
    ui::AlertView* alert = topAlertView();
    if (!alert)
        return false;
    // `indexOf` gives -1 for a title the alert lacks, which returns false without a tap.
    const int index = int(alert->buttonTitles().indexOf(buttonTitle));
    return index >= 0 && alert->tapButtonAtIndex(index);
}

ui::ActionSheet* ScreenDriver::topSheet() const {
    const auto sheets = ui::ActionSheet::visibleSheets();
    return sheets.empty() ? nullptr : sheets.back();
}

bool ScreenDriver::answerSheet(const QString& buttonTitle) const {
    ui::ActionSheet* sheet = topSheet();
    if (!sheet)
        return false;
    const int index = int(sheet->buttonTitles().indexOf(buttonTitle));
    return index >= 0 && sheet->tapButtonAtIndex(index);
}

// ---- navigation ----------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::ViewController>> ScreenDriver::presentedChain() const {
    std::vector<std::shared_ptr<ui::ViewController>> chain;
    // A screen inside a container presents through its outermost container, so following the
    // presented screens from the root gives the whole chain.
    for (auto c = window_->rootViewController(); c; c = c->presentedViewController())
        chain.push_back(c);
    return chain;
}

std::shared_ptr<ui::ViewController> ScreenDriver::topController() const {
    const auto chain = presentedChain();
    if (chain.empty())
        return nullptr;
    auto c = chain.back();
    // Descends through selected tabs and stack tops to the screen actually in front.
    while (auto child = frontChild(c))
        c = child;
    return c;
}

ui::NavigationController* ScreenDriver::visibleNavigationController() const {
    const auto chain = presentedChain();
    if (chain.empty())
        return nullptr;
    ui::NavigationController* found = nullptr;
    // Keeps the innermost stack on the front path: for tab shell → stack → screen, it returns the
    // stack.
    for (auto c = chain.back(); c; c = frontChild(c))
        if (auto* nav = dynamic_cast<ui::NavigationController*>(c.get()))
            found = nav;
    return found;
}

QStringList ScreenDriver::navigationTitles() const {
    QStringList titles;
    if (ui::NavigationController* nav = visibleNavigationController())
        for (const auto& c : nav->viewControllers())
            titles.append(c->navigationItem()->title());
    return titles;
}

bool ScreenDriver::waitUntil(const std::function<bool()>& condition, int timeoutMs,
                             std::source_location where) const {
    return support::waitUntil(condition, timeoutMs, where);
}

QImage ScreenDriver::grab() const {
    settle();
    // Grabs the shared app window, after a settle so layout is current.
    return ui::AppWindow::shared().grab().toImage();
}

bool ScreenDriver::saveScreenshot(const QString& path) const {
    return grab().save(path, "PNG");
}

QImage ScreenDriver::keepScreenshot(const QString& name) const {
    const QString path = testFolder() + QLatin1Char('/') + name;
    if (!saveScreenshot(path))
        return {};
    // When this variable is set, a copy is also kept in that folder. The old copy is removed
    // first, because QFile::copy does not overwrite.
    const QString keep = qEnvironmentVariable("POLLMINT_SCREENS_DIR");
    if (!keep.isEmpty()) {
        const QString copy = keep + QLatin1Char('/') + name;
        QDir().mkpath(keep);
        QFile::remove(copy);
        if (!QFile::copy(path, copy))
            return {};
    }
    // Read back from the saved file; an empty image means saving or copying failed.
    return QImage(path);
}

} // namespace support
