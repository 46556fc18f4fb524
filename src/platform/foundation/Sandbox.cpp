#include "platform/foundation/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ns {

namespace {

QString fromEnv(const char* name) { return qEnvironmentVariable(name); }

QString appDataRoot() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/pollmint");
}

} // namespace

QString Sandbox::homeDirectory() {
    const QString env = fromEnv("POLLMINT_HOME");
    return env.isEmpty() ? appDataRoot() + QStringLiteral("/home") : env;
}

QString Sandbox::documentsDirectory() { return homeDirectory() + QStringLiteral("/Documents"); }

QString Sandbox::cachesDirectory() { return homeDirectory() + QStringLiteral("/Library/Caches"); }

QString Sandbox::preferencesDirectory() {
    return homeDirectory() + QStringLiteral("/Library/Preferences");
}

QString Sandbox::keychainFile() {
    const QString env = fromEnv("POLLMINT_KEYCHAIN");
    return env.isEmpty() ? appDataRoot() + QStringLiteral("/keychain.json") : env;
}

QString Sandbox::resourcesDirectory() {
    const QString env = fromEnv("POLLMINT_RESOURCES");
    if (!env.isEmpty())
        return env;
    // Installed next to the executable, or the source tree's folder in a build tree.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    if (QDir(beside).exists())
        return beside;
#ifdef POLLMINT_RESOURCES_DIR
    return QStringLiteral(POLLMINT_RESOURCES_DIR);
#else
    return beside;
#endif
}

bool Sandbox::ensureDirectory(const QString& path) {
    QDir dir(path);
    if (dir.exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace ns
