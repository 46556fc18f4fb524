/*
 * Opens a sealed request body by undoing the character swap and reading the outer {"key","data"}
 * object. It then RSA-decrypts the Base64 "key" into a 32-byte AES key, AES-decrypts the Base64
 * "data" with that key, and parses the result as a JSON object. Each failing step returns at once
 * with a reason in `error` and `ok` left false. The one-argument form reads the sandbox's PEM key
 * from disk on every call and passes it to the two-argument form.
 */
#include "sandbox/Envelope.h"

#include "crypto/Crypto.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace sandbox {

namespace {

constexpr qsizetype kAesKeyBytes = 32;

// Carriage returns and line feeds are stripped first, so line-wrapped Base64 still decodes. Any
// other stray character aborts decoding and gives nullopt rather than partial bytes.
std::optional<QByteArray> fromBase64(QByteArray text) {
    text.replace("\r", "").replace("\n", "");
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// `parameterText` is passed only by the last check, where decryption worked but the text was not a
// JSON object, so the caller can still see what arrived.
OpenedEnvelope failure(const QString& error, const QByteArray& parameterText = {}) {
    OpenedEnvelope opened;
    opened.error = error;
    opened.parameterText = parameterText;
    return opened;
}

} // namespace

OpenedEnvelope openEnvelope(const QByteArray& body, const crypto::RsaPrivateKey& key) {
    QJsonParseError parseError;
    const QJsonDocument envelope = QJsonDocument::fromJson(crypto::unswapBase64(body), &parseError);
    if (!envelope.isObject())
        return failure(QStringLiteral("the body is not a JSON object"));
    const QJsonValue keyValue = envelope.object().value(u"key");
    const QJsonValue dataValue = envelope.object().value(u"data");
    if (!keyValue.isString() || !dataValue.isString())
        return failure(QStringLiteral("the envelope lacks a \"key\" or \"data\" string"));

    const auto sealedKey = fromBase64(keyValue.toString().toLatin1());
    if (!sealedKey)
        return failure(QStringLiteral("\"key\" is not Base64"));
    const auto aesKey = key.decrypt(*sealedKey);
    // A decrypted key of any length other than kAesKeyBytes is refused here, before it can reach
    // AES.
    if (!aesKey || aesKey->size() != kAesKeyBytes)
        return failure(QStringLiteral("\"key\" does not open to a 32-byte AES key"));

    const auto cipher = fromBase64(dataValue.toString().toLatin1());
    if (!cipher)
        return failure(QStringLiteral("\"data\" is not Base64"));
    const auto text = crypto::aes256CbcDecrypt(*cipher, *aesKey);
    if (!text)
        return failure(QStringLiteral("\"data\" does not decrypt with the sealed key"));

    const QJsonDocument parameters = QJsonDocument::fromJson(*text, &parseError);
    if (!parameters.isObject())
        return failure(QStringLiteral("the parameter text is not a JSON object"), *text);
    OpenedEnvelope opened;
    opened.ok = true;
    opened.parameterText = *text;
    opened.parameters = parameters.object();
    opened.outer = envelope.object();
    opened.aesKey = *aesKey;
    opened.cipher = *cipher;
    return opened;
}

OpenedEnvelope openEnvelope(const QByteArray& body) {
    // An unopenable file and a PEM that does not parse both end in the same failure.
    QFile file(QStringLiteral(POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem"));
    std::shared_ptr<crypto::RsaPrivateKey> key;
    if (file.open(QIODevice::ReadOnly))
        key = crypto::RsaPrivateKey::fromPem(file.readAll());
    if (!key)
        return failure(QStringLiteral("the sandbox key cannot be read"));
    return openEnvelope(body, *key);
}

} // namespace sandbox
