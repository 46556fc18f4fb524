// The smallest Qt Widgets program that shows one window: the yardstick for the app's start-up.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("baseline"));
    window.resize(320, 568);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
