#pragma once

#include "platform/io/SealInterface.h"

#include <QObject>

namespace sealmodule {

// The plugin's root object: the only way into OpenSSL for the program.
class SealPlugin : public QObject, public io::SealProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID POLLMINT_SEAL_PROVIDER_IID)
    Q_INTERFACES(io::SealProvider)
public:
    std::optional<QByteArray> aes256CbcEncrypt(const QByteArray& plain,
                                               const QByteArray& key) override;
    std::shared_ptr<io::RsaEncryptor> rsaPublicKey(const QByteArray& pem) override;
};

} // namespace sealmodule
