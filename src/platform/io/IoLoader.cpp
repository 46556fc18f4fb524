#include "platform/io/IoLoader.h"

#include "platform/io/IoInterface.h"

#include <mutex>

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

} // namespace io
