#pragma once

#include "platform/foundation/PluginModule.h"

#include <QUrl>
#include <functional>

namespace io {

class IoProvider;
class LocalProvider;
class SealProvider;

// The input/output plugin as a module loaded on first use (see ns::PluginModule).
const ns::PluginModule& ioModule();

// The process's provider, loaded on first use and kept; null when the plugin cannot be loaded
// (the reason is logged; a later call looks again). Any thread: requests go from workers too.
IoProvider* io();

// The local plugin (Qt Network and Qt SQL: the local socket server, the hardware address, the
// SQLite store and the cookie jar) as a module loaded on first use, apart from the input/output
// one: a start whose requests are plain http never loads it.
const ns::PluginModule& localModule();

// The process's local provider, as io() is. Any thread: the input/output module's network thread
// loads it with the first cookie an answer sets.
LocalProvider* local();

// Main thread. Runs `block` with the provider (null when it cannot be loaded): at once when it
// is made and no block waits for it, otherwise on the main thread once the serial queue's worker
// has loaded it (ns::Dispatch::serial), in the order of the calls (a call from a waiting block
// runs after the blocks that waited with it). The main thread never waits for the network
// libraries' load.
void withIo(std::function<void(IoProvider*)> block);

// The seal plugin (OpenSSL) as a module loaded on first use, apart from the input/output one.
const ns::PluginModule& sealModule();

// The process's seal provider, as io() is. Any thread.
SealProvider* seal();

// Starts loading the seal plugin on the serial queue's worker (ns::Dispatch::serial), so that
// the blocks queued after it seal the start's requests at once; the same worker loads the
// input/output plugin next and opens `connections` connections to `server` on its network
// thread for the start's first exchanges (IoProvider::openConnections). Both begin once the
// system's font configuration is read (ui::Font::waitForSystemFonts). Once per process; a
// plugin that is not found is logged, as seal() and io() log it. Main thread.
void loadInBackground(const QUrl& server = {}, int connections = 0);

} // namespace io
