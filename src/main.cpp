#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The app's window arrives with the screen layer; until then there is nothing to show.
    if (app.arguments().contains(QStringLiteral("--has-window")))
        return 1;
    return 0;
}
