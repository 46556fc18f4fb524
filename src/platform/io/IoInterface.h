#pragma once

// The seam between the program and the input/output plugin (platform/iomodule): HTTP, the
// plugin's own client on Boost.Asio and Boost.Beast. The ciphers have their own plugin
// (SealInterface.h), and what needs Qt Network or Qt SQL another (LocalInterface.h). Header-only
// and plain virtual on purpose, like the web engine's and the camera's: the program never links
// those libraries, so start-up never pays for loading them. Both sides are built from this header:
// bump the interface id below with every change to it, so a stale plugin is refused.

#include "platform/foundation/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>
#include <optional>

namespace io {

// Declared with the local provider (LocalInterface.h), whose plugin makes it.
class CookieStore;

// The plugin's root object implements this.
class IoProvider {
public:
    virtual ~IoProvider() = default;

    using Completion = std::function<void(const ns::HttpResponse&)>;
    // Any thread. The exchange starts at once on the module's own network thread, without
    // waiting for the main thread to turn its event loop (a start's requests go while the main
    // thread builds the first screen), and keeps the client's rules (ns::HttpClient). `done` runs
    // later on the main thread, as the answer comes, and is destroyed there with all it captured;
    // when the application goes first, it is dropped unrun. A failed exchange sets the response's
    // error to one of ns::HttpClient's codes, without a text.
    virtual void send(const ns::HttpRequest& request, Completion done) = 0;
    // Worker threads only: blocks until the exchange ends, or the application goes (the error
    // is then ns::HttpClient::Cancelled).
    virtual ns::HttpResponse sendBlocking(const ns::HttpRequest& request) = 0;
    // Any thread. Opens `connections` connections to the host of `server` (an http or https
    // address) on the network thread, for the exchanges that start there soon, which take them
    // (one still connecting too); nothing for another address. The connections stay open for
    // later exchanges, until the server closes them.
    virtual void openConnections(const QUrl& server, int connections) = 0;
    // Main thread. A GET that follows at most `maxRedirects` redirects, each only to an http or
    // https address with a host, and gives up past `maxBytes`; `done` gets the body of a 2xx
    // reply or nothing, later on the main thread, where it is destroyed as send()'s is.
    virtual void fetch(const QUrl& url, int timeoutMs, qint64 maxBytes, int maxRedirects,
                       std::function<void(std::optional<QByteArray>)> done) = 0;

    // Once, before the first exchange (io::io() calls it as it makes the provider): how the
    // network reaches the process's cookie store, which lives in the local plugin, apart from
    // HTTP. `load` runs on the network thread, at the first cookie an answer sets, and returns a
    // new store for that thread, or null when the local plugin cannot be loaded (that answer's
    // cookies are then dropped, and the next cookie tries again). Before it, no request has a
    // cookie to carry: an http start never loads the local plugin.
    virtual void useCookieStore(std::function<CookieStore*()> load) = 0;
};

} // namespace io

#define POLLMINT_IO_PROVIDER_IID "org.pollmint.io.IoProvider/7"
Q_DECLARE_INTERFACE(io::IoProvider, POLLMINT_IO_PROVIDER_IID)
