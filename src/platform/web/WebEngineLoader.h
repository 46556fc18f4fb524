#pragma once

#include <QString>
#include <QStringList>

namespace web {

class WebEngineProvider;

// Call in main() before the QApplication is constructed, in every program that may show a web
// page. The engine arrives later from a plugin and shares the application's global OpenGL
// context, which Qt only creates when asked for before the application exists.
void prepareApplicationForWebEngine();

// The engine plugin's file name on this platform.
QString webEnginePluginFileName();

// Folders searched for the plugin, in order: POLLMINT_PLUGIN_DIR alone when it is set; otherwise
// the executable's folder, then the folder the build wrote the plugin to.
QStringList webEnginePluginDirs();

struct WebEngineLoad {
    WebEngineProvider* provider = nullptr; // null when no folder held a loadable plugin
    QString error;                         // why, naming every folder tried
};

// Loads the plugin from the first of `dirs` that holds it. Each call looks afresh.
WebEngineLoad loadWebEngine(const QStringList& dirs);

// The process's engine, loaded from webEnginePluginDirs() on first use and kept for the life of
// the process (pages made by it run its code, so it is never unloaded). Null when it cannot be
// loaded, with the reason logged; a later call looks again. Main thread only.
WebEngineProvider* webEngine();

} // namespace web
