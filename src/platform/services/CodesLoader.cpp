/*
 * Names the bar-code plugin from build definitions and hands out its provider through one
 * ns::PluginModule built on the first call.
 */
#include "platform/services/CodesLoader.h"

#include "platform/services/CodesInterface.h"

#ifndef POLLMINT_CODES_PLUGIN_FILE
#error "the build names the bar-code plugin's file in POLLMINT_CODES_PLUGIN_FILE"
#endif
#ifndef POLLMINT_CODES_PLUGIN_BUILD_DIR
// Without a build directory from the build, the definition is empty.
#define POLLMINT_CODES_PLUGIN_BUILD_DIR ""
#endif

namespace svc {

const ns::PluginModule& codesModule() {
    static const ns::PluginModule module(QStringLiteral(POLLMINT_CODES_PLUGIN_FILE),
                                         QStringLiteral(POLLMINT_CODES_PLUGIN_BUILD_DIR),
                                         QStringLiteral("the bar-code reader"));
    return module;
}

CodesProvider* codes() {
    // The pointer lives across calls, so the provider the module returns can be kept between them.
    static CodesProvider* loaded = nullptr;
    return codesModule().shared(loaded);
}

} // namespace svc
