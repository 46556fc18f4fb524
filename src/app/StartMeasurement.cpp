#include "app/StartMeasurement.h"

#include "app/StartFigures.h"

#include "net/PMHttpTool.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Window.h"

#include <QApplication>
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

// The ready start: the replies of its actions answered with success, and a frame painted after
// them.
class ReadyStart : public QObject {
public:
    ReadyStart(QApplication& app, const QStringList& actions)
        : QObject(&app), app_(app),
          answers_(actions, [this](std::optional<QString> failure) { answered(failure); }) {}

    void watch() {
        answers_.watch();
        QTimer::singleShot(kReadyLatestMs, this, [this] {
            fail(QStringLiteral("not ready within %1 ms").arg(kReadyLatestMs));
        });
    }

    // The first frame is about to be painted with what has been dealt with by now.
    void firstFrameTaken() { firstFrameTaken_ = true; }

    // On the turn after the first frame's paint.
    void firstFramePainted() {
        StartFigures::say();
        say("first frame");
        if (inFirstFrame_) {
            say("ready");
            app_.quit();
        }
    }

private:
    void answered(const std::optional<QString>& failure) {
        if (failure) {
            fail(*failure);
            return;
        }
        // Dealt with before the first frame's paint: that frame shows the replies; afterwards,
        // the next frame does.
        if (firstFrameTaken_)
            (new ReadyFrame(app_))->watch(ui::AppWindow::shared());
        else
            inFirstFrame_ = true;
    }

    void fail(const QString& why) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        std::fflush(stderr);
        app_.exit(1);
    }

    QApplication& app_;
    ReadyAnswers answers_;
    bool firstFrameTaken_ = false;
    bool inFirstFrame_ = false;
};

} // namespace

ReadyAnswers::ReadyAnswers(const QStringList& actions, Verdict verdict)
    : waiting_(actions.begin(), actions.end()), verdict_(std::move(verdict)) {}

ReadyAnswers::~ReadyAnswers() {
    if (watching_)
        PMHttpTool::whenAnswered(nullptr);
}

void ReadyAnswers::watch() {
    watching_ = true;
    PMHttpTool::whenAnswered(
        [this](const QString& action, std::optional<int> code) { answered(action, code); });
}

void ReadyAnswers::answered(const QString& action, std::optional<int> code) {
    if (!waiting_.contains(action))
        return;
    waiting_.remove(action);
    const bool failed = code != 1;
    if (!failed && !waiting_.isEmpty())
        return;
    PMHttpTool::whenAnswered(nullptr);
    watching_ = false;
    if (!failed) {
        verdict_(std::nullopt);
        return;
    }
    verdict_(
        code ? QStringLiteral("not ready: \"%1\" was answered with code %2").arg(action).arg(*code)
             : QStringLiteral("not ready: \"%1\" got no reply").arg(action));
}

void installFromEnvironment(QApplication& app) {
    if (qEnvironmentVariableIsSet("POLLMINT_EXIT_WHEN_SHOWN")) {
        ns::FirstFrame::whenShown([&app] {
            ns::FirstFrame::reset();
            QTimer::singleShot(0, &app, [&app] {
                StartFigures::say();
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
