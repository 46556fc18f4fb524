#pragma once

#include "platform/foundation/HttpClient.h"

#include <QUrl>
#include <functional>

namespace iomodule {

// What an exchange may follow and take, beyond its request's own timeout.
struct ExchangeRules {
    int maxRedirects = 10;
    qint64 maxBodyBytes = ns::HttpClient::kMaxAnswerBytes;
};

// The module's HTTP/1.1 client: one network thread turns an asio io_context for every exchange
// of the process; Beast's parser reads each answer, with the head (status line and headers,
// trailers too) bounded to 64 KiB, the body to the rules' bound (a larger Content-Length or chunk
// fails at once) and an interim answer but a few 100 Continue refused. Each exchange starts at
// once on that thread and ends within its timeout as a whole (a timer closes its socket), or
// within each silence for an upload; its end reaches `done` on the network thread as it comes,
// whatever the others do. https verifies the peer against the system's authorities, with the
// host's name sent and checked. Connections are kept per scheme, host and port and reused, never
// pipelined; a request is written again on a new connection only when its kept connection
// closed with no byte back within a short time of the write (the server cannot have taken it),
// otherwise it fails as a lost connection. Redirects never go from https to http. Cookies are
// kept for the process in Qt's cookie jar on the network thread. Requests go fresh and ask for
// no compression. The application's going ends every exchange at once: `done` is dropped
// (destroyed unrun) and the thread joined.
class HttpNetwork {
public:
    using Done = std::function<void(const ns::HttpResponse&)>;

    // Any thread. False, with `done` dropped, once the application has gone.
    static bool start(const ns::HttpRequest& request, const ExchangeRules& rules, Done done);
    // Any thread. Opens `connections` connections to `server`'s scheme, host and port ahead of
    // the exchanges that take them; nothing for an address that is not http or https.
    static void open(const QUrl& server, int connections);
};

} // namespace iomodule
