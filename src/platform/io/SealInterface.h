#pragma once

// The seam between the program and the seal plugin (platform/sealmodule): the ciphers of the
// sealed request (OpenSSL). Apart from the input/output plugin, whose network libraries take as
// long again to load: a start seals its requests while those load. Header-only and plain
// virtual, like the other modules' interfaces: bump the interface id below with every change to
// it.

#include <QByteArray>
#include <QtPlugin>
#include <memory>
#include <optional>

namespace io {

// An RSA public key for PKCS#1 v1.5 encryption. Safe to use from several threads at once.
class RsaEncryptor {
public:
    virtual ~RsaEncryptor() = default;
    virtual int sizeInBytes() const = 0;
    virtual std::optional<QByteArray> encrypt(const QByteArray& plain) const = 0;
};

// The plugin's root object implements this. Any thread.
class SealProvider {
public:
    virtual ~SealProvider() = default;

    // AES-256-CBC with PKCS#7 padding and a zero IV; the key must be 32 bytes.
    virtual std::optional<QByteArray> aes256CbcEncrypt(const QByteArray& plain,
                                                       const QByteArray& key) = 0;
    // A SubjectPublicKeyInfo PEM key; null when it does not read as RSA.
    virtual std::shared_ptr<RsaEncryptor> rsaPublicKey(const QByteArray& pem) = 0;
};

} // namespace io

#define POLLMINT_SEAL_PROVIDER_IID "org.pollmint.io.SealProvider/2"
Q_DECLARE_INTERFACE(io::SealProvider, POLLMINT_SEAL_PROVIDER_IID)
