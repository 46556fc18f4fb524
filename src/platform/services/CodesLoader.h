#pragma once

#include "platform/foundation/PluginModule.h"

namespace svc {

class CodesProvider;

// The bar-code plugin as a module loaded on first use (see ns::PluginModule).
const ns::PluginModule& codesModule();

// The process's bar-code provider, loaded on first use and kept; null when the plugin cannot be
// loaded (the reason is logged; a later call looks again). Main thread only.
CodesProvider* codes();

} // namespace svc
