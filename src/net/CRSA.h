#pragma once

#include <QString>
#include <memory>
#include <mutex>
#include <optional>

namespace io {
class RsaEncryptor;
}

// The RSA encryptor of the sealed request, holding the server's public key read from the
// resource "rsa_public_key.pem". One instance per process; safe to use from several threads.
class CRSA {
public:
    enum KeyType { KeyTypePublic = 0 };
    enum PaddingType { PaddingNone = 0, PaddingPKCS1 = 1, PaddingPKCS1Alt = 2 };

    static CRSA& shareInstance();

    // Base64 of the RSA (PKCS#1 v1.5) encryption of the text's UTF-8 bytes, in lines of 64
    // characters joined by CR LF. Nothing when the key cannot be read or the cipher fails.
    std::optional<QString> encryptByRsa(const QString& text, int keyType = KeyTypePublic);
    // The same for bytes, answering the Base64 lines as bytes.
    std::optional<QByteArray> encryptBytes(const QByteArray& plain);
    // Loads the key; answers whether it could.
    bool importRSAKeyWithType(int keyType = KeyTypePublic);
    // The key's modulus size in bytes, less 11 for the PKCS#1 padding types; 0 without a key.
    int getBlockSizeWithRSA_PADDING_TYPE(int paddingType);

private:
    CRSA() = default;
    std::shared_ptr<io::RsaEncryptor> key();

    std::mutex mutex_;
    std::shared_ptr<io::RsaEncryptor> key_;
    QString keyPath_;
};
