/*
 * Finds the engine plugin through one PluginModule made on first use and hands out its provider.
 * webEngine keeps the first provider it gets in a static and loads nothing while the application
 * lacks a global share context.
 */
#include "platform/web/WebEngineLoader.h"

#include "platform/foundation/PluginModule.h"
#include "platform/web/WebEngineInterface.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>

Q_LOGGING_CATEGORY(lcWebEngine, "pollmint.web")

#ifndef POLLMINT_WEB_PLUGIN_FILE
#error "the build names the engine plugin's file in POLLMINT_WEB_PLUGIN_FILE"
#endif
#ifndef POLLMINT_WEB_PLUGIN_BUILD_DIR
#define POLLMINT_WEB_PLUGIN_BUILD_DIR ""
#endif

namespace web {

void prepareApplicationForWebEngine() {
    // Qt creates the global share context only when this is set before the QApplication is
    // constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

namespace {

const ns::PluginModule& module() {
    static const ns::PluginModule engine(QStringLiteral(POLLMINT_WEB_PLUGIN_FILE),
                                         QStringLiteral(POLLMINT_WEB_PLUGIN_BUILD_DIR),
                                         QStringLiteral("the web engine"));
    return engine;
}

} // namespace

QString webEnginePluginFileName() {
    return module().fileName();
}

QStringList webEnginePluginDirs() {
    return module().searchDirs();
}

WebEngineLoad loadWebEngine(const QStringList& dirs) {
    const auto load = module().loadInterface<WebEngineProvider>(dirs);
    // Each call goes to the module afresh; nothing is cached here.
    return {load.provider, load.error};
}

WebEngineProvider* webEngine() {
    static WebEngineProvider* loaded = nullptr;
    // Only a provider that was found is kept; a null result leaves the cache empty, so the next
    // call tries again.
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
    return module().shared(loaded);
}

} // namespace web
