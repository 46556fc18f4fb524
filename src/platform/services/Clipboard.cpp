/*
 * Passes text straight to and from the application's clipboard through QGuiApplication.
 */
#include "platform/services/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace svc {

void Clipboard::setString(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString Clipboard::string() {
    return QGuiApplication::clipboard()->text();
}

} // namespace svc
