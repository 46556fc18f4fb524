#include "platform/web/WebEngineLoader.h"

#include "platform/web/WebEngineInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPluginLoader>

Q_LOGGING_CATEGORY(lcWebEngine, "pollmint.web")

#ifndef POLLMINT_WEB_PLUGIN_FILE
#error "the build names the engine plugin's file in POLLMINT_WEB_PLUGIN_FILE"
#endif

namespace web {

void prepareApplicationForWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString webEnginePluginFileName() {
    return QStringLiteral(POLLMINT_WEB_PLUGIN_FILE);
}

QStringList webEnginePluginDirs() {
    const QString overrideDir = qEnvironmentVariable("POLLMINT_PLUGIN_DIR");
    if (!overrideDir.isEmpty())
        return {overrideDir};
    QStringList dirs;
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath();
#ifdef POLLMINT_WEB_PLUGIN_BUILD_DIR
    const QString buildDir = QStringLiteral(POLLMINT_WEB_PLUGIN_BUILD_DIR);
    if (!dirs.contains(buildDir))
        dirs << buildDir;
#endif
    return dirs;
}

WebEngineLoad loadWebEngine(const QStringList& dirs) {
    QStringList reasons;
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).absoluteFilePath(webEnginePluginFileName());
        if (!QFileInfo::exists(path)) {
            reasons << QStringLiteral("%1: not there").arg(path);
            continue;
        }
        QPluginLoader loader(path);
        QObject* root = loader.instance();
        if (!root) {
            reasons << QStringLiteral("%1: %2").arg(path, loader.errorString());
            continue;
        }
        if (auto* provider = qobject_cast<WebEngineProvider*>(root))
            return {provider, {}};
        reasons
            << QStringLiteral("%1: does not provide " POLLMINT_WEB_ENGINE_PROVIDER_IID).arg(path);
    }
    if (dirs.isEmpty())
        reasons << QStringLiteral("no folder to look in");
    return {nullptr, QStringLiteral("the web engine is unavailable: ") + reasons.join(u"; ")};
}

WebEngineProvider* webEngine() {
    static WebEngineProvider* loaded = nullptr;
    if (loaded)
        return loaded;
#if QT_CONFIG(opengl)
    // The engine, as it starts, reads the global share context without checking that there is
    // one; without it the process would crash here instead of showing no page.
    if (!QOpenGLContext::globalShareContext()) {
        qCWarning(lcWebEngine, "the web engine is unavailable: prepareApplicationForWebEngine() "
                               "was not called before the QApplication was constructed");
        return nullptr;
    }
#endif
    const WebEngineLoad load = loadWebEngine(webEnginePluginDirs());
    if (!load.provider) {
        qCWarning(lcWebEngine).noquote() << load.error;
        return nullptr;
    }
    loaded = load.provider;
    return loaded;
}

} // namespace web
