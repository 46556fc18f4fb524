/*
 * Builds request bodies the way the app seals them, from crypto primitives and the resource
 * folder's RSA public key, and posts them. seal draws a fresh 32-character alphanumeric key and
 * encrypts the parameter text with AES-256-CBC under it. It seals that key with rsaSeal and wraps
 * both in envelopeText. post sends any body as a form-encoded POST. wait then collects the reply
 * and schedules it for deletion.
 */
#include "SealedPost.h"

#include "crypto/Crypto.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace sealed {

namespace {
// Takes the Base64 by value so the in-place replaces edit a copy. Only "/" and CR LF are escaped,
// because Base64 text holds no quotes or backslashes.
QByteArray jsonString(QByteArray base64) {
    return '"' + base64.replace("/", "\\/").replace("\r\n", "\\r\\n") + '"';
}
} // namespace

// Returns an empty array if the PEM cannot be opened or parsed or encryption fails. The envelope
// then carries an empty "key" rather than reporting an error.
QByteArray rsaSeal(const QByteArray& plain) {
    QFile pem(QStringLiteral(POLLMINT_RESOURCES_DIR "/rsa_public_key.pem"));
    if (!pem.open(QIODevice::ReadOnly))
        return {};
    const auto key = crypto::RsaPublicKey::fromPem(pem.readAll());
    return key ? key->encrypt(plain).value_or(QByteArray()) : QByteArray();
}

QByteArray envelopeText(const QByteArray& sealedKey, const QByteArray& cipher) {
    // The sealed key goes through base64Lines64, so it is split into lines. The cipher text is one
    // unbroken Base64 line.
    const QByteArray json = "{\n  \"key\" : " + jsonString(crypto::base64Lines64(sealedKey)) +
                            ",\n  \"data\" : " + jsonString(cipher.toBase64()) + "\n}";
    return crypto::swapBase64(json);
}

QByteArray seal(const QByteArray& parameterText) {
    const QByteArray aesKey = crypto::randomAlphanumeric(32).toLatin1();
    return envelopeText(rsaSeal(aesKey),
                        crypto::aes256CbcEncrypt(parameterText, aesKey).value_or(QByteArray()));
}

QNetworkReply* post(QNetworkAccessManager& manager, const QUrl& url, const QByteArray& body) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    return manager.post(request, body);
}

// finished stays false if waitUntil gives up. The status, header and body are read anyway, so a
// timed-out reply yields status 0 and whatever arrived. The reply is freed by deleteLater, so the
// caller must not touch it afterwards.
Answer wait(QNetworkReply* reply) {
    Answer answer;
    answer.finished = support::waitUntil([reply] { return reply->isFinished(); });
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    answer.body = reply->readAll();
    reply->deleteLater();
    return answer;
}

} // namespace sealed
