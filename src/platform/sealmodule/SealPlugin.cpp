/*
 * Hands the plugin's AES-256-CBC and RSA public-key calls to the crypto library. Encryption passes
 * straight through; a PEM key is parsed once and wrapped in an io::RsaEncryptor that shares
 * ownership of the parsed key.
 */
#include "platform/sealmodule/SealPlugin.h"

#include "crypto/Crypto.h"

#include <utility>

namespace sealmodule {

namespace {

class Rsa : public io::RsaEncryptor {
public:
    explicit Rsa(std::shared_ptr<crypto::RsaPublicKey> key) : key_(std::move(key)) {}
    int sizeInBytes() const override { return key_->sizeInBytes(); }
    std::optional<QByteArray> encrypt(const QByteArray& plain) const override {
        return key_->encrypt(plain);
    }

private:
    std::shared_ptr<crypto::RsaPublicKey> key_;
};

} // namespace

std::optional<QByteArray> SealPlugin::aes256CbcEncrypt(const QByteArray& plain,
                                                       const QByteArray& key) {
    return crypto::aes256CbcEncrypt(plain, key);
}

std::shared_ptr<io::RsaEncryptor> SealPlugin::rsaPublicKey(const QByteArray& pem) {
    auto key = crypto::RsaPublicKey::fromPem(pem);
    // A PEM that does not parse gives nullptr rather than an encryptor.
    if (!key)
        return nullptr;
    return std::make_shared<Rsa>(std::move(key));
}

} // namespace sealmodule
