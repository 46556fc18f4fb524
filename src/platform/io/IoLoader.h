#pragma once

#include "platform/foundation/PluginModule.h"

#include <QUrl>

namespace io {

class IoProvider;

// The input/output plugin as a module loaded on first use (see ns::PluginModule).
const ns::PluginModule& ioModule();

// The process's provider, loaded on first use and kept; null when the plugin cannot be loaded
// (the reason is logged; a later call looks again). Any thread: the ciphers serve workers too.
IoProvider* io();

// Starts loading the plugin's libraries (Qt Network, Qt SQL, OpenSSL) on the worker of the
// serial queue (ns::Dispatch::serial), so that the first io() finds them loaded and only makes
// the provider, and the blocks queued after it find them without starting another thread. Once per
// process; nothing when the plugin is not found (io() then says why). Once they are in, another
// worker opens `connections` connections to `server` for the start's first exchanges (see
// IoProvider::openConnections) while the serial worker goes on. Main thread.
void loadInBackground(const QUrl& server = {}, int connections = 0);

} // namespace io
