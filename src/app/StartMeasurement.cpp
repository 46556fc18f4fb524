#include "app/StartMeasurement.h"

#include "net/PMHttpTool.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace StartMeasurement {

namespace {

constexpr int kReadyLatestMs = 20000;

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Says "ready" on the turn after the window's next painted frame, then quits.
class ReadyFrame : public QObject {
public:
    explicit ReadyFrame(QApplication& app) : QObject(&app), app_(app) {}

    void watch(QWidget& window) {
        // The request reaches the widget, or its platform window first, as Qt posts it.
        window.installEventFilter(this);
        if (QWindow* handle = window.windowHandle())
            handle->installEventFilter(this);
        // A frame comes even when the replies changed nothing on the screen: one pixel is
        // painted again with whatever they changed.
        window.update(0, 0, 1, 1);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window paints what is due while it handles the update request.
        if (event->type() == QEvent::UpdateRequest && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, &app_, [this] {
                say("ready");
                app_.quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QApplication& app_;
    bool seen_ = false;
};

// The ready start: the replies of its actions dealt with, and a frame painted after them.
class ReadyStart : public QObject {
public:
    ReadyStart(QApplication& app, const QStringList& actions)
        : QObject(&app), app_(app), waiting_(actions.begin(), actions.end()) {}

    void watch() {
        PMHttpTool::whenAnswered([this](const QString& action) {
            waiting_.remove(action);
            if (!waiting_.isEmpty())
                return;
            PMHttpTool::whenAnswered(nullptr);
            // Dealt with before the first frame's paint: that frame shows the replies;
            // afterwards, the next frame does.
            if (firstFrameTaken_)
                (new ReadyFrame(app_))->watch(ui::AppWindow::shared());
            else
                inFirstFrame_ = true;
        });
        QTimer::singleShot(kReadyLatestMs, this, [this] {
            std::fputs("not ready\n", stderr);
            app_.exit(1);
        });
    }

    // The first frame is about to be painted with what has been dealt with by now.
    void firstFrameTaken() { firstFrameTaken_ = true; }

    // On the turn after the first frame's paint.
    void firstFramePainted() {
        say("first frame");
        if (inFirstFrame_) {
            say("ready");
            app_.quit();
        }
    }

private:
    QApplication& app_;
    QSet<QString> waiting_;
    bool firstFrameTaken_ = false;
    bool inFirstFrame_ = false;
};

} // namespace

void installFromEnvironment(QApplication& app) {
    if (qEnvironmentVariableIsSet("POLLMINT_EXIT_WHEN_SHOWN")) {
        ns::FirstFrame::whenShown([&app] {
            ns::FirstFrame::reset();
            QTimer::singleShot(0, &app, [&app] {
                say("first frame");
                app.quit();
            });
        });
    }

    const QString readyAfter = qEnvironmentVariable("POLLMINT_EXIT_WHEN_READY");
    if (readyAfter.isEmpty())
        return;
    auto* ready = new ReadyStart(app, readyAfter.split(u',', Qt::SkipEmptyParts));
    ready->watch();
    // The same start's first frame, said without quitting: the bench times the ready page from
    // it.
    ns::FirstFrame::whenShown([&app, ready] {
        // Queued behind the held work, so it runs last before the paint.
        ns::FirstFrame::afterShown([ready] { ready->firstFrameTaken(); });
        QTimer::singleShot(0, &app, [ready] { ready->firstFramePainted(); });
    });
}

} // namespace StartMeasurement
