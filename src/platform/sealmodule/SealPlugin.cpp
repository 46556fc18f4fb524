#include "platform/sealmodule/SealPlugin.h"

#include "crypto/Crypto.h"
#include "platform/sealmodule/PlainExchange.h"

#include <QCoreApplication>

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
    if (!key)
        return nullptr;
    return std::make_shared<Rsa>(std::move(key));
}

void SealPlugin::sendPlain(const ns::HttpRequest& request, Completion done) {
    if (!isPlainAddress(request.url)) {
        ns::HttpResponse response;
        response.error = ns::HttpError{QString(), ns::HttpClient::BadURL, QString()};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, response] { done(response); },
            Qt::QueuedConnection);
        return;
    }
    PlainExchange::shared().send(request, std::move(done));
}

void SealPlugin::openPlainConnections(const QUrl& server, int connections) {
    if (isPlainAddress(server) && connections > 0)
        PlainExchange::shared().open(server, connections);
}

} // namespace sealmodule
