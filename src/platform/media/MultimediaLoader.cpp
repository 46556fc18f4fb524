/*
 * Defines the multimedia plugin module once per process, from the file name and build directory
 * the build supplies, and gets its provider through that module.
 */
#include "platform/media/MultimediaLoader.h"

#include "platform/media/MultimediaInterface.h"

#ifndef POLLMINT_MULTIMEDIA_PLUGIN_FILE
#error "the build names the multimedia plugin's file in POLLMINT_MULTIMEDIA_PLUGIN_FILE"
#endif
#ifndef POLLMINT_MULTIMEDIA_PLUGIN_BUILD_DIR
// Without a build directory, the module is given an empty one.
#define POLLMINT_MULTIMEDIA_PLUGIN_BUILD_DIR ""
#endif

namespace media {

const ns::PluginModule& multimediaModule() {
    static const ns::PluginModule module(QStringLiteral(POLLMINT_MULTIMEDIA_PLUGIN_FILE),
                                         QStringLiteral(POLLMINT_MULTIMEDIA_PLUGIN_BUILD_DIR),
                                         QStringLiteral("Qt Multimedia"));
    return module;
}

MultimediaProvider* multimedia() {
    static MultimediaProvider* loaded = nullptr;
    return multimediaModule().shared(loaded);
}

} // namespace media
