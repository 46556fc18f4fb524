/*
 * Unseals a request envelope the way the server would. It undoes the base64 swap on the outer
 * JSON, decrypts its "key" field with the sandbox's RSA private key to get the AES key, and
 * decrypts the "data" field with AES-256-CBC. It returns every intermediate value so a test can
 * check each layer, and answers nothing when any step fails.
 */
#include "support/EnvelopeOpener.h"

#include "net/crypto/Crypto.h"

#include <QFile>
#include <QJsonDocument>

namespace support {

std::optional<OpenedEnvelope> openEnvelope(const QString& envelope) {
    QFile keyFile(QStringLiteral(POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem"));
    if (!keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto key = crypto::RsaPrivateKey::fromPem(keyFile.readAll());
    if (!key)
        return std::nullopt;

    OpenedEnvelope opened;
    opened.outer =
        QJsonDocument::fromJson(crypto::unswapBase64(envelope.toUtf8())).object();
    // The key text may carry line breaks; they are stripped before base64 decoding.
    QByteArray keyText = opened.outer.value(QLatin1String("key")).toString().toLatin1();
    keyText.removeIf([](char c) { return c == '\r' || c == '\n'; });
    const auto aesKey = key->decrypt(QByteArray::fromBase64(keyText));
    if (!aesKey)
        return std::nullopt;
    opened.aesKey = *aesKey;
    opened.cipher =
        QByteArray::fromBase64(opened.outer.value(QLatin1String("data")).toString().toLatin1());
    // Only a fully decrypted envelope is returned; a partially filled OpenedEnvelope never
    // escapes.
    const auto plain = crypto::aes256CbcDecrypt(opened.cipher, opened.aesKey);
    if (!plain)
        return std::nullopt;
    opened.parameterText = *plain;
    return opened;
}

} // namespace support
