#include "app/AppDelegate.h"
#include "app/StartMeasurement.h"
#include "common/widgets/AppLook.h"
#include "home/HomeLook.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/foundation/HttpClient.h"
#include "platform/io/IoLoader.h"
#include "platform/services/Camera.h"
#include "platform/services/PushClient.h"
#include "platform/services/ScriptedPushClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/web/WebEngineLoader.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <memory>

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

    // The bench's start-up measurement, when its environment asks for it.
    StartMeasurement::installFromEnvironment(app);

    AppDelegate delegate;
    delegate.applicationDidFinishLaunchingWithOptions();

    // Pushes reach the running app through a local channel that the sandbox can feed. Opening it
    // takes the local module (Qt Network), loaded off the main thread by a worker that holds up
    // no ordered work, and a millisecond of file work, so it opens after the first frame and
    // after the start's replies and the frame that shows them, which do not wait for it.
    ns::FirstFrame::afterShown([] {
        ns::HttpClient::afterMadeOnWorker([] {
            ns::Dispatch::serialWhenFree([] {
                io::local();
                ns::Dispatch::main([] {
                    if (auto* push =
                            dynamic_cast<svc::ScriptedPushClient*>(&svc::PushClient::shared()))
                        push->listen(svc::ScriptedPushClient::defaultChannelName());
                });
            });
        });
    });

    return QApplication::exec();
}
