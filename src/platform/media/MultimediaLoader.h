#pragma once

#include "platform/foundation/PluginModule.h"

namespace media {

class MultimediaProvider;

// The Qt Multimedia plugin as a module loaded on first use (see ns::PluginModule).
const ns::PluginModule& multimediaModule();

// The process's multimedia provider, loaded on first use and kept; null when the plugin cannot
// be loaded (the reason is logged; a later call looks again). Main thread only.
MultimediaProvider* multimedia();

} // namespace media
