#pragma once

#include "platform/io/IoInterface.h"

#include <QObject>

namespace iomodule {

// The plugin's root object: the only way into HTTP (the module's own client, HttpNetwork.h) for
// the program.
class IoPlugin : public QObject, public io::IoProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID POLLMINT_IO_PROVIDER_IID)
    Q_INTERFACES(io::IoProvider)
public:
    void send(const ns::HttpRequest& request, Completion done) override;
    ns::HttpResponse sendBlocking(const ns::HttpRequest& request) override;
    void openConnections(const QUrl& server, int connections) override;
    void fetch(const QUrl& url, int timeoutMs, qint64 maxBytes, int maxRedirects,
               std::function<void(std::optional<QByteArray>)> done) override;
    void useCookieStore(std::function<io::CookieStore*()> load) override;
};

} // namespace iomodule
