#pragma once

#include "platform/foundation/PluginModule.h"

namespace io {

class IoProvider;

// The input/output plugin as a module loaded on first use (see ns::PluginModule).
const ns::PluginModule& ioModule();

// The process's provider, loaded on first use and kept; null when the plugin cannot be loaded
// (the reason is logged; a later call looks again). Any thread: the ciphers serve workers too.
IoProvider* io();

} // namespace io
