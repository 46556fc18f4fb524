// The smallest Qt Widgets program that shows one window: the yardstick for the app's start-up.
// With the argument "cjk" its label shows Chinese text in the app's own font, the floor of any
// screen in Chinese (the CJK font has to be loaded). With "cjk-bold" a second label shows
// Chinese in the bold weight too, as a screen with a bold title does (both faces are loaded).
// Like the app under measurement, it says when its first frame is painted, with what it took by
// then, and quits.
#include "app/StartFigures.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {

// Says "first frame" on standard output on the turn after its first paint, then quits.
class FirstFrameLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (painted_)
            return;
        painted_ = true;
        QTimer::singleShot(0, qApp, [] {
            StartFigures::say();
            std::fputs("first frame\n", stdout);
            std::fflush(stdout);
            QApplication::quit();
        });
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool bold = app.arguments().contains(QStringLiteral("cjk-bold"));
    const bool cjk = bold || app.arguments().contains(QStringLiteral("cjk"));
    FirstFrameLabel window(cjk ? QStringLiteral("问卷") : QStringLiteral("baseline"));
    if (cjk)
        window.setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    window.resize(320, 568);
    if (bold) {
        auto* title = new QLabel(QStringLiteral("兑奖"), &window);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setBold(true);
        title->setFont(font);
        title->move(10, 10);
    }
    window.show();
    return app.exec();
}
