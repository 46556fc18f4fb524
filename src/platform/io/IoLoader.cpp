#include "platform/io/IoLoader.h"

#include "platform/foundation/Dispatch.h"
#include "platform/io/IoInterface.h"
#include "platform/io/LocalInterface.h"
#include "platform/io/SealInterface.h"
#include "platform/ui/Font.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#ifndef POLLMINT_IO_PLUGIN_FILE
#error "the build names the input/output plugin's file in POLLMINT_IO_PLUGIN_FILE"
#endif
#ifndef POLLMINT_IO_PLUGIN_BUILD_DIR
#define POLLMINT_IO_PLUGIN_BUILD_DIR ""
#endif
#ifndef POLLMINT_LOCAL_PLUGIN_FILE
#error "the build names the local plugin's file in POLLMINT_LOCAL_PLUGIN_FILE"
#endif
#ifndef POLLMINT_LOCAL_PLUGIN_BUILD_DIR
#define POLLMINT_LOCAL_PLUGIN_BUILD_DIR ""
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
                                         QStringLiteral("the input/output module"),
                                         ns::PluginModule::Lookup::OwnFirst);
    return module;
}

const ns::PluginModule& localModule() {
    static const ns::PluginModule module(QStringLiteral(POLLMINT_LOCAL_PLUGIN_FILE),
                                         QStringLiteral(POLLMINT_LOCAL_PLUGIN_BUILD_DIR),
                                         QStringLiteral("the local module"));
    return module;
}

const ns::PluginModule& sealModule() {
    static const ns::PluginModule module(QStringLiteral(POLLMINT_SEAL_PLUGIN_FILE),
                                         QStringLiteral(POLLMINT_SEAL_PLUGIN_BUILD_DIR),
                                         QStringLiteral("the seal module"),
                                         ns::PluginModule::Lookup::OwnFirst);
    return module;
}

namespace {

// The provider once io() has made it: the main thread looks without waiting for a load under way.
std::atomic<IoProvider*> madeProvider{nullptr};

// Main thread: blocks waiting for the provider, in the order they came, and whether a load for
// them is under way.
struct IoWaiters {
    bool loading = false;
    bool running = false; // the waiting blocks are being run
    std::deque<std::function<void(IoProvider*)>> blocks;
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
    const bool made = loaded != nullptr;
    IoProvider* provider = ioModule().shared(loaded);
    if (provider && !made) {
        // Before any caller has the provider: the network's first cookie loads the local module,
        // on the network thread.
        provider->useCookieStore([]() -> CookieStore* {
            LocalProvider* module = local();
            return module ? module->newCookieStore() : nullptr;
        });
        madeProvider = provider;
    }
    return provider;
}

LocalProvider* local() {
    static std::mutex mutex;
    static LocalProvider* loaded = nullptr;
    std::lock_guard lock(mutex);
    return localModule().shared(loaded);
}

SealProvider* seal() {
    static std::mutex mutex;
    static SealProvider* loaded = nullptr;
    std::lock_guard lock(mutex);
    return sealModule().shared(loaded);
}

void withIo(std::function<void(IoProvider*)> block) {
    IoWaiters& waiters = ioWaiters();
    if (IoProvider* provider = madeProvider.load();
        provider && !waiters.loading && !waiters.running) {
        block(provider);
        return;
    }
    waiters.blocks.push_back(std::move(block));
    if (waiters.running || std::exchange(waiters.loading, true))
        return;
    ns::Dispatch::serial([] {
        IoProvider* provider = io();
        ns::Dispatch::main([provider] {
            IoWaiters& waiters = ioWaiters();
            waiters.loading = false;
            // A block given meanwhile, by a waiting block too, queues up behind those waiting.
            waiters.running = true;
            while (!waiters.blocks.empty()) {
                auto waiting = std::move(waiters.blocks.front());
                waiters.blocks.pop_front();
                waiting(provider);
            }
            waiters.running = false;
        });
    });
}

void loadInBackground(const QUrl& server, int connections) {
    static bool started = false;
    if (std::exchange(started, true))
        return;
    // The serial queue's worker makes the seal module ahead of the start's sealed requests,
    // which queue up behind it, then the input/output module, which opens the connections for
    // them. One worker, one library after the other: the loader takes one at a time anyway, and
    // a second worker busy beside it takes its turns on the main thread's core. Both wait for
    // the system's font configuration to be read: the first screen's first text waits for that
    // reading, which a library loading beside it slows by half, and the libraries are still in
    // well before the first frame. Two blocks: the pictures the first screen names meanwhile
    // decode between them (see FirstFrame::hold).
    ns::Dispatch::serial([] {
        ui::Font::waitForSystemFonts();
        seal();
    });
    ns::Dispatch::serial([server, connections] {
        IoProvider* module = io();
        if (module && connections > 0)
            module->openConnections(server, connections);
    });
}

} // namespace io
