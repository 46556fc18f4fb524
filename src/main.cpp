#include "platform/ui/AppWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStringList>
#include <memory>

namespace {

// Stands in the window until the app's start-up chooses its first screen.
class PlaceholderScreen : public ui::ViewController {
protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(ui::Color::whiteColor());
        auto* label = new ui::Label({0, 264, view()->frame().width(), 40});
        label->setText(QStringLiteral("加载中…"));
        label->setFont(ui::Font::boldSystemFontOfSize(20));
        label->setTextAlignment(ui::TextAlignment::Center);
        view()->addSubview(label);
    }
};

} // namespace

int main(int argc, char* argv[]) {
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

    ui::Window window;
    window.setRootViewController(std::make_shared<PlaceholderScreen>());
    window.makeKeyAndVisible();
    if (app.arguments().contains(QStringLiteral("--has-window")))
        return ui::AppWindow::shared().isVisible() ? 0 : 1;
    return QApplication::exec();
}
