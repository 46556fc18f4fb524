#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace crypto {
class RsaPrivateKey;
}

namespace sandbox {

// What a sealed request body holds once opened with the server's private key.
struct OpenedEnvelope {
    bool ok = false;
    QString error;            // why it could not be opened; empty when ok
    QByteArray parameterText; // the decrypted text, kept even when it is not a JSON object
    QJsonObject parameters;
    QJsonObject outer; // the {"key","data"} object after the reverse swap
    QByteArray aesKey; // the 32 key characters
    QByteArray cipher; // the AES cipher text
};

// Reverses the character swap over the whole body, reads the {"key","data"} object, decrypts the
// AES key with RSA and the parameter text with AES. Both parameter-text forms the app writes (the
// compact one and the indented one without "\/" escapes) are JSON and parse alike.
OpenedEnvelope openEnvelope(const QByteArray& body, const crypto::RsaPrivateKey& key);
// The same with the sandbox's own key.
OpenedEnvelope openEnvelope(const QByteArray& body);

} // namespace sandbox
