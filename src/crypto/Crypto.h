#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// Crypto primitives of the sealed request, shared by the app and the sandbox server.
namespace crypto {

// Lower-case hex MD5 of the bytes.
QString md5Hex(const QByteArray& data);

// `count` characters drawn uniformly from "a".."z", "A".."Z", "0".."9" with the system's
// cryptographically strong generator.
QString randomAlphanumeric(int count);
QByteArray randomAlphanumericBytes(int count);

// AES-256-CBC with PKCS#7 padding and a zero IV. The key must be 32 bytes; nothing on failure.
std::optional<QByteArray> aes256CbcEncrypt(const QByteArray& plain, const QByteArray& key);
std::optional<QByteArray> aes256CbcDecrypt(const QByteArray& cipher, const QByteArray& key);

// Standard Base64 broken into lines of 64 characters joined by CR LF, no final line end.
QByteArray base64Lines64(const QByteArray& data);

// The envelope's character swap: "+" -> "_", "/" -> "-", "=" -> "."; and back.
QByteArray swapBase64(QByteArray text);
QByteArray unswapBase64(QByteArray text);

// An RSA public key ("PUBLIC KEY" or "RSA PUBLIC KEY" PEM) for PKCS#1 v1.5 encryption. Safe to
// use from several threads at once.
class RsaPublicKey {
public:
    static std::shared_ptr<RsaPublicKey> fromPem(const QByteArray& pem);
    ~RsaPublicKey();
    int sizeInBytes() const;
    std::optional<QByteArray> encrypt(const QByteArray& plain) const;

    struct Impl;

private:
    explicit RsaPublicKey(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// An RSA private key (PEM, PKCS#1 or PKCS#8) for PKCS#1 v1.5 decryption.
class RsaPrivateKey {
public:
    static std::shared_ptr<RsaPrivateKey> fromPem(const QByteArray& pem);
    ~RsaPrivateKey();
    std::optional<QByteArray> decrypt(const QByteArray& cipher) const;

    struct Impl;

private:
    explicit RsaPrivateKey(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace crypto
