/*
 * Encrypts with RSA using the bundled public key, which key() parses once through the seal module
 * and caches. The other methods build on key(): encryptBytes encrypts and Base64-wraps,
 * encryptByRsa converts text, and the block size comes from the key's modulus.
 */
#include "net/CRSA.h"

#include "crypto/Crypto.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Sandbox.h"
#include "platform/io/IoLoader.h"
#include "platform/io/SealInterface.h"

#include <QFile>

CRSA& CRSA::shareInstance() {
    static CRSA instance;
    return instance;
}

std::shared_ptr<io::RsaEncryptor> CRSA::key() {
    // The parsed key is kept for the resources folder it came from; a failed read is tried
    // again on the next call.
    const QString folder = ns::Sandbox::resourcesDirectory();
    // The mutex covers the cache check and the reload, so concurrent first calls parse the key at
    // most once at a time.
    std::lock_guard lock(mutex_);
    if (key_ && keyPath_ == folder)
        return key_;
    // Cleared first, so a failed read leaves no key behind.
    key_.reset();
    const QString path =
        ns::Bundle::pathForResource(QStringLiteral("rsa_public_key"), QStringLiteral("pem"));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    // The cipher lives in its own module, loaded ahead of the start's first request.
    io::SealProvider* module = io::seal();
    if (!module)
        return nullptr;
    // A null parse result still records the folder, but key_ stays empty, so the next call reads
    // again.
    key_ = module->rsaPublicKey(file.readAll());
    keyPath_ = folder;
    return key_;
}

std::optional<QString> CRSA::encryptByRsa(const QString& text, int keyType) {
    // Any key type other than public answers nothing.
    if (keyType != KeyTypePublic)
        return std::nullopt;
    const auto lines = encryptBytes(text.toUtf8());
    if (!lines)
        return std::nullopt;
    return QString::fromLatin1(*lines);
}

std::optional<QByteArray> CRSA::encryptBytes(const QByteArray& plain) {
    const auto publicKey = key();
    if (!publicKey)
        return std::nullopt;
    const auto cipher = publicKey->encrypt(plain);
    if (!cipher)
        return std::nullopt;
    return crypto::base64Lines64(*cipher);
}

bool CRSA::importRSAKeyWithType(int keyType) {
    return keyType == KeyTypePublic && key() != nullptr;
}

int CRSA::getBlockSizeWithRSA_PADDING_TYPE(int paddingType) {
    const auto publicKey = key();
    if (!publicKey)
        return 0;
    const int size = publicKey->sizeInBytes();
    // A 256-byte modulus gives 245 for either PKCS#1 type and 256 for PaddingNone.
    return paddingType == PaddingPKCS1 || paddingType == PaddingPKCS1Alt ? size - 11 : size;
}
