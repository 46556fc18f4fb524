#include "platform/io/IoLoader.h"

#include "platform/foundation/Dispatch.h"
#include "platform/io/IoInterface.h"
#include "platform/io/SealInterface.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#ifndef POLLMINT_IO_PLUGIN_FILE
#error "the build names the input/output plugin's file in POLLMINT_IO_PLUGIN_FILE"
#endif
#ifndef POLLMINT_IO_PLUGIN_BUILD_DIR
#define POLLMINT_IO_PLUGIN_BUILD_DIR ""
#endif
#ifndef POLLMINT_SEAL_PLUGIN_FILE
#error "the build names the seal plugin's file in POLLMINT_SEAL_PLUGIN_FILE"
#endif
#ifndef POLLMINT_SEAL_PLUGIN_BUILD_DIR
#define POLLMINT_SEAL_PLUGIN_BUILD_DIR ""
#endif

namespace io {

const ns::PluginModule& ioModule() {
    static const ns::PluginModule module(QStringLiteral(POLLMINT_IO_PLUGIN_FILE),
                                         QStringLiteral(POLLMINT_IO_PLUGIN_BUILD_DIR),
                                         QStringLiteral("the input/output module"));
    return module;
}

const ns::PluginModule& sealModule() {
    static const ns::PluginModule module(QStringLiteral(POLLMINT_SEAL_PLUGIN_FILE),
                                         QStringLiteral(POLLMINT_SEAL_PLUGIN_BUILD_DIR),
                                         QStringLiteral("the seal module"));
    return module;
}

namespace {

// The provider once io() has made it: the main thread looks without waiting for a load under way.
std::atomic<IoProvider*> madeProvider{nullptr};

// Main thread: blocks waiting for the provider, in the order they came, and whether a load for
// them is under way.
struct IoWaiters {
    bool loading = false;
    std::vector<std::function<void(IoProvider*)>> blocks;
};

IoWaiters& ioWaiters() {
    static IoWaiters waiters;
    return waiters;
}

} // namespace

IoProvider* io() {
    static std::mutex mutex;
    static IoProvider* loaded = nullptr;
    std::lock_guard lock(mutex);
    IoProvider* provider = ioModule().shared(loaded);
    if (provider)
        madeProvider = provider;
    return provider;
}

SealProvider* seal() {
    static std::mutex mutex;
    static SealProvider* loaded = nullptr;
    std::lock_guard lock(mutex);
    return sealModule().shared(loaded);
}

void withIo(std::function<void(IoProvider*)> block) {
    IoWaiters& waiters = ioWaiters();
    if (IoProvider* provider = madeProvider.load(); provider && !waiters.loading) {
        block(provider);
        return;
    }
    waiters.blocks.push_back(std::move(block));
    if (std::exchange(waiters.loading, true))
        return;
    ns::Dispatch::serial([] {
        IoProvider* provider = io();
        ns::Dispatch::main([provider] {
            IoWaiters& waiters = ioWaiters();
            waiters.loading = false;
            for (auto& waiting : std::exchange(waiters.blocks, {}))
                waiting(provider);
        });
    });
}

void loadInBackground(const QUrl& server, int connections) {
    static bool started = false;
    if (std::exchange(started, true))
        return;
    // The serial queue's worker makes the seal module ahead of the start's sealed requests,
    // which queue up behind it (a thread started while libraries load waits for the loader),
    // and opens the connections for them. The application waits for the pool's workers before
    // it goes.
    ns::Dispatch::serial([server, connections] {
        SealProvider* seals = seal();
        if (SealProvider::isPlainAddress(server)) {
            // The input/output module waits for its first use.
            if (seals && connections > 0)
                seals->openPlainConnections(server, connections);
            return;
        }
        // An https server: the start's exchanges go through the network libraries.
        ns::Dispatch::global([server, connections] {
            IoProvider* module = io();
            if (module && connections > 0)
                module->openConnections(server, connections);
        });
    });
}

} // namespace io
