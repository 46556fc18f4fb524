#include "platform/ui/AppWindow.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ForeignDragHandOff.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace ui {

class AppWindow::StatusBar : public QWidget {
public:
    explicit StatusBar(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* clock = new QTimer(this);
        connect(clock, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        clock->start(30'000);
        connect(&Application::sharedApplication(), &Application::statusBarChanged, this, [this] {
            setVisible(!Application::sharedApplication().isStatusBarHidden());
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool light =
            Application::sharedApplication().statusBarStyle() == StatusBarStyle::LightContent;
        const QColor ink = light ? Qt::white : Qt::black;
        const TextBlock clock(AttributedString(ns::Clock::now().toString(QStringLiteral("HH:mm"))),
                              Font::boldSystemFontOfSize(12), 0, 1, LineBreakMode::Clip);
        clock.draw(p, Rect{0, 0, double(width()), 20}, TextAlignment::Center,
                   light ? Color::whiteColor() : Color::blackColor());
        p.setPen(ink);
        // Signal dots on the left, a battery on the right.
        p.setBrush(ink);
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QRectF(6 + i * 7, 7, 5.5, 5.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(width() - 32, 6, 22, 9), 2, 2);
        p.fillRect(QRectF(width() - 30, 8, 18, 5), ink);
        p.fillRect(QRectF(width() - 9.5, 8.5, 1.5, 4), ink);
    }
};

AppWindow& AppWindow::shared() {
    static QPointer<AppWindow> host;
    if (!host) {
        host = new AppWindow;
        // Widgets must go before the application object does.
        qAddPostRoutine([] { delete host.data(); });
    }
    return *host;
}

AppWindow::AppWindow() {
    const Rect screen = Screen::mainScreen().bounds();
    setFixedSize(int(screen.width()), int(screen.height()));
    setWindowTitle(QCoreApplication::applicationName());
    setAttribute(Qt::WA_InputMethodEnabled);
    statusBar_ = new StatusBar(this);
    statusBar_->setGeometry(0, 0, int(screen.width()), 20);
    // The drags begun on wrapped widgets (a text view's editor, a web page) inside scrolling
    // content, for every window shown here.
    new ForeignDragHandOff(this);
}

void AppWindow::display(Window* window) {
    if (window_ == window) {
        show();
        return;
    }
    if (window_)
        window_->setParent(nullptr);
    window_ = window;
    if (window) {
        window->setParent(this);
        window->setFrame(window->frame());
        window->show();
    }
    statusBar_->raise();
    show();
    watchFirstFrame();
}

void AppWindow::firstFrameComes() {
    Image::decodeKeptPictures();
    View::layOutWhatWaitedForFonts();
    ns::FirstFrame::shown();
}

void AppWindow::watchFirstFrame() {
    QWindow* handle = windowHandle();
    if (!handle || handle->isExposed()) {
        // No frame to wait for: the held work goes on the next turn, not inside the caller.
        QTimer::singleShot(0, this, [] { firstFrameComes(); });
        return;
    }
    handle->installEventFilter(this);
}

bool AppWindow::eventFilter(QObject* watched, QEvent* event) {
    // A widget window paints its first frame while it handles its first expose: the held work
    // runs here, just before, so that frame shows what it did.
    if (event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        firstFrameComes();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
