#include "app/AppDelegate.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/services/Camera.h"
#include "platform/services/PushClient.h"
#include "platform/services/ScriptedPushClient.h"
#include "platform/ui/AppWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngineLoader.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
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

    AppDelegate delegate;
    delegate.applicationDidFinishLaunchingWithOptions();

    // Pushes reach the running app through a local channel that the sandbox can feed; it opens
    // once the first screen is shown, like the start's requests.
    ns::FirstFrame::afterShown([] {
        if (auto* push = dynamic_cast<svc::ScriptedPushClient*>(&svc::PushClient::shared()))
            push->listen(svc::ScriptedPushClient::defaultChannelName());
    });

    if (app.arguments().contains(QStringLiteral("--has-window")))
        return ui::AppWindow::shared().isVisible() ? 0 : 1;
    return QApplication::exec();
}
