/*
 * Derives the app's paths from environment overrides or from a per-user data root, reading the
 * environment anew on every call; documents, caches and preferences all hang off homeDirectory().
 */
#include "platform/foundation/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ns {

namespace {

QString fromEnv(const char* name) {
    return qEnvironmentVariable(name);
}

QString appDataRoot() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Used when Qt reports no writable generic data location.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/pollmint");
}

} // namespace

QString Sandbox::homeDirectory() {
    const QString env = fromEnv("POLLMINT_HOME");
    // An override set to empty text counts as unset; without one, a data location D gives
    // D/pollmint/home.
    return env.isEmpty() ? appDataRoot() + QStringLiteral("/home") : env;
}

QString Sandbox::documentsDirectory() {
    return homeDirectory() + QStringLiteral("/Documents");
}

QString Sandbox::cachesDirectory() {
    return homeDirectory() + QStringLiteral("/Library/Caches");
}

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
    // Found from the executable's place: beside it (a build tree links the source tree's folder
    // there), or in the install prefix's share folder.
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QStringLiteral("/resources");
    const QString installed = dir + QStringLiteral("/../share/pollmint/resources");
    for (const QString& candidate : {beside, installed}) {
        // The public key file marks a usable folder, and the folder beside the executable is tried
        // first.
        if (QFile::exists(candidate + QStringLiteral("/rsa_public_key.pem")))
            return QDir::cleanPath(candidate);
    }
    // When neither candidate holds the key file, the beside path is answered unchecked.
    return beside;
}

bool Sandbox::ensureDirectory(const QString& path) {
    QDir dir(path);
    if (dir.exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    // Only the last folder is restricted; parents made on the way keep their default permissions.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace ns
