/*
 * Finds and loads a Qt plugin module from a list of folders, recording why each folder was passed
 * over so that a failure is reported in one message. The first folder holding a file that loads
 * and whose root object passes the interface check wins, and later folders are not tried.
 */
#include "platform/foundation/PluginModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

Q_LOGGING_CATEGORY(lcPluginModule, "pollmint.plugin")

namespace ns {

namespace {

// Whether the C library's allocator is the program's own: no preloaded library and no sanitizer
// runtime stands in for it ahead of the C library.
bool allocatorIsTheCLibrarys() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    // Computed once per process and cached, so later changes to the environment or to the preload
    // file are not seen.
    static const bool none = qEnvironmentVariableIsEmpty("LD_PRELOAD") &&
                             !QFileInfo::exists(QStringLiteral("/etc/ld.so.preload"));
    return none;
#endif
}

} // namespace

PluginModule::PluginModule(QString fileName, QString buildDir, QString what, Lookup lookup)
    : fileName_(std::move(fileName)), buildDir_(std::move(buildDir)), what_(std::move(what)),
      lookup_(lookup) {}

QStringList PluginModule::searchDirs() const {
    const QString overrideDir = qEnvironmentVariable("POLLMINT_PLUGIN_DIR");
    // A set override replaces the default folders entirely, even when the module is absent there.
    if (!overrideDir.isEmpty())
        return {overrideDir};
    QStringList dirs;
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath();
    // Skipping a duplicate keeps one folder from being tried twice when the build wrote the module
    // beside the executable.
    if (!buildDir_.isEmpty() && !dirs.contains(buildDir_))
        dirs << buildDir_;
    return dirs;
}

PluginModule::Load PluginModule::load(const QStringList& dirs, const char* iid,
                                      bool (*implements)(QObject*)) const {
    QStringList reasons;
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).absoluteFilePath(fileName_);
        if (!QFileInfo::exists(path)) {
            reasons << QStringLiteral("%1: not there").arg(path);
            continue;
        }
        QPluginLoader loader(path);
        // Deep binding is requested only for OwnFirst, and only when nothing stands in for the C
        // library's allocator.
        if (lookup_ == Lookup::OwnFirst && allocatorIsTheCLibrarys())
            loader.setLoadHints(loader.loadHints() | QLibrary::DeepBindHint);
        QObject* root = loader.instance();
        if (!root) {
            reasons << QStringLiteral("%1: %2").arg(path, loader.errorString());
            continue;
        }
        if (implements(root))
            return {root, {}};
        reasons << QStringLiteral("%1: does not provide %2").arg(path, QString::fromLatin1(iid));
    }
    if (dirs.isEmpty())
        reasons << QStringLiteral("no folder to look in");
    // Example: with two folders the message reads like "the web engine is unavailable: /a/mod.so:
    // not there; /b/mod.so: does not provide some.iid".
    return {nullptr, QStringLiteral("%1 is unavailable: ").arg(what_) + reasons.join(u"; ")};
}

void PluginModule::warn(const QString& error) const {
    qCWarning(lcPluginModule).noquote() << error;
}

} // namespace ns
