#pragma once

#include "platform/io/LocalInterface.h"

#include <QObject>

namespace localmodule {

// The plugin's root object: the only way into Qt Network (the local socket server, the hardware
// address, the cookie jar) and Qt SQL for the program and the input/output plugin.
class LocalPlugin : public QObject, public io::LocalProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID POLLMINT_LOCAL_PROVIDER_IID)
    Q_INTERFACES(io::LocalProvider)
public:
    io::LocalChannel* listenLocal(const QString& name, std::function<void(QByteArray)> line,
                                  qint64 maxLineBytes) override;
    QString firstHardwareAddress() override;
    io::SqlDatabase* openSqlite(const QString& path) override;
    io::CookieStore* newCookieStore() override;
};

} // namespace localmodule
