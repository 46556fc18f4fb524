#pragma once

#include "platform/services/CodesInterface.h"

#include <QObject>

namespace codes {

// The plugin's root object: the only way into zxing-cpp and libqrencode for the program.
class CodesPlugin : public QObject, public svc::CodesProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID POLLMINT_CODES_PROVIDER_IID)
    Q_INTERFACES(svc::CodesProvider)
public:
    std::optional<QString> read(const QImage& gray, unsigned formats) const override;
    QrModules qrModules(const QByteArray& utf8) const override;
};

} // namespace codes
