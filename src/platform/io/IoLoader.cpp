#include "platform/io/IoLoader.h"

#include "platform/foundation/Dispatch.h"
#include "platform/io/IoInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <mutex>
#include <utility>

#ifndef POLLMINT_IO_PLUGIN_FILE
#error "the build names the input/output plugin's file in POLLMINT_IO_PLUGIN_FILE"
#endif
#ifndef POLLMINT_IO_PLUGIN_BUILD_DIR
#define POLLMINT_IO_PLUGIN_BUILD_DIR ""
#endif

namespace io {

const ns::PluginModule& ioModule() {
    static const ns::PluginModule module(QStringLiteral(POLLMINT_IO_PLUGIN_FILE),
                                         QStringLiteral(POLLMINT_IO_PLUGIN_BUILD_DIR),
                                         QStringLiteral("the input/output module"));
    return module;
}

IoProvider* io() {
    static std::mutex mutex;
    static IoProvider* loaded = nullptr;
    std::lock_guard lock(mutex);
    return ioModule().shared(loaded);
}

void loadInBackground(const QUrl& server, int connections) {
    static bool started = false;
    if (std::exchange(started, true))
        return;
    for (const QString& dir : ioModule().searchDirs()) {
        const QString path = QDir(dir).absoluteFilePath(ioModule().fileName());
        if (!QFileInfo::exists(path))
            continue;
        // The loader shares the library with io()'s own (one per file): what this one loads
        // stays loaded, and a provider asked for meanwhile waits for the load under way. The
        // serial queue's worker loads it, ahead of the start's sealed requests: a thread started
        // while the libraries load would wait for the loader to finish. The application waits
        // for the pool's workers before it goes.
        ns::Dispatch::serial([path, server, connections] {
            QPluginLoader(path).load();
            // The network thread starts where the thread that makes it runs: another worker
            // makes it, so that it does not take turns with the sealing of the first request.
            if (connections > 0)
                ns::Dispatch::global([server, connections] {
                    if (IoProvider* module = io())
                        module->openConnections(server, connections);
                });
        });
        return;
    }
}

} // namespace io
