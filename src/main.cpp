#include "app/AppDelegate.h"
#include "common/widgets/AppLook.h"
#include "home/HomeLook.h"
#include "net/PMHttpTool.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/HttpClient.h"
#include "platform/io/IoLoader.h"
#include "platform/services/Camera.h"
#include "platform/services/PushClient.h"
#include "platform/services/ScriptedPushClient.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngineLoader.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {

constexpr int kReadyLatestMs = 20000;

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
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
                app_.quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QApplication& app_;
    bool seen_ = false;
};

// The ready start: the replies of `actions` dealt with, and a frame painted after them.
class ReadyStart {
public:
    ReadyStart(QApplication& app, const QStringList& actions)
        : app_(app), waiting_(actions.begin(), actions.end()) {}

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
        QTimer::singleShot(kReadyLatestMs, &app_, [this] {
            std::fputs("not ready\n", stderr);
            app_.exit(1);
        });
    }

    // The first frame is about to be painted with what has been dealt with by now.
    void firstFrameTaken() { firstFrameTaken_ = true; }

    // On the turn after the first frame's paint.
    void firstFramePainted() {
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
        if (inFirstFrame_) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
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

int main(int argc, char* argv[]) {
    // Read while the application object and the first screen are made, with the named faces of
    // the home page's numbers.
    ui::Font::readSystemFontsInBackground({HomeLook::kCounterFontName, AppLook::numberFamily});
    // Web pages load their engine on first use; it needs this before the application exists.
    web::prepareApplicationForWebEngine();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pollmint"));

    auto& application = ui::Application::sharedApplication();
    application.setOpenURLHandler([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    // The desktop window's activation is the app's life cycle: in front it is active, behind
    // another window inactive, minimised in the background.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &application,
                     [&application](Qt::ApplicationState state) {
                         application.setApplicationState(
                             state == Qt::ApplicationActive     ? ui::ApplicationState::Active
                             : state == Qt::ApplicationInactive ? ui::ApplicationState::Inactive
                                                                : ui::ApplicationState::Background);
                     });

    // A demo camera that shows one picture (scripts/run points it at a code the sandbox knows);
    // without it the scanner and the picker use the machine's camera, loaded on first use.
    const QString demoCamera = qEnvironmentVariable("POLLMINT_DEMO_CAMERA");
    if (!demoCamera.isEmpty()) {
        auto camera = std::make_shared<svc::ScriptedCamera>();
        camera->playStill(QImage(demoCamera));
        svc::Camera::install(camera);
    }

    // Start-up measurement: once the first frame is painted (the turn after its expose), say so
    // on standard output and quit; the work the start held back is dropped.
    if (qEnvironmentVariableIsSet("POLLMINT_EXIT_WHEN_SHOWN")) {
        ns::FirstFrame::whenShown([&app] {
            ns::FirstFrame::reset();
            QTimer::singleShot(0, &app, [&app] {
                std::fputs("first frame\n", stdout);
                std::fflush(stdout);
                app.quit();
            });
        });
    }

    // Measurement of a start to its ready screen: POLLMINT_EXIT_WHEN_READY names the actions
    // (comma-separated) whose replies the screen shows. "first frame" goes to standard output
    // on the turn after the first paint; once each action has been answered and a frame painted
    // after the last (the first frame itself, when the replies were in before it), "ready" goes
    // to standard output on the turn after, and the program quits; a start that is not ready
    // within kReadyLatestMs fails.
    const QString readyAfter = qEnvironmentVariable("POLLMINT_EXIT_WHEN_READY");
    std::unique_ptr<ReadyStart> ready;
    if (!readyAfter.isEmpty()) {
        ready = std::make_unique<ReadyStart>(app, readyAfter.split(u',', Qt::SkipEmptyParts));
        ready->watch();
        // The same start's first frame, said without quitting: the bench times the ready page
        // from it.
        ns::FirstFrame::whenShown([&app, &ready] {
            // Queued behind the held work, so it runs last before the paint.
            ns::FirstFrame::afterShown([&ready] { ready->firstFrameTaken(); });
            QTimer::singleShot(0, &app, [&ready] { ready->firstFramePainted(); });
        });
    }

    AppDelegate delegate;
    delegate.applicationDidFinishLaunchingWithOptions();

    // Pushes reach the running app through a local channel that the sandbox can feed. Opening it
    // takes the network module, loaded off the main thread, and a millisecond of file work, so it
    // opens after the first frame and after the start's replies and the frame that shows them,
    // which do not wait for it.
    ns::FirstFrame::afterShown([] {
        ns::HttpClient::afterMadeOnWorker([] {
            io::withIo([](io::IoProvider*) {
                if (auto* push = dynamic_cast<svc::ScriptedPushClient*>(&svc::PushClient::shared()))
                    push->listen(svc::ScriptedPushClient::defaultChannelName());
            });
        });
    });

    if (app.arguments().contains(QStringLiteral("--has-window")))
        return ui::AppWindow::shared().isVisible() ? 0 : 1;
    return QApplication::exec();
}
