// The smallest Qt Widgets program that shows one window: the yardstick for the app's start-up.
// With the argument "cjk" its label shows Chinese text in the app's own font, the floor of any
// screen in Chinese (the CJK font has to be loaded).
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool cjk = app.arguments().contains(QStringLiteral("cjk"));
    QLabel window(cjk ? QStringLiteral("问卷") : QStringLiteral("baseline"));
    if (cjk)
        window.setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    window.resize(320, 568);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
