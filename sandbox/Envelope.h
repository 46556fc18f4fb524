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
};

// Reverses the character swap over the whole body, reads the {"key","data"} object, decrypts the
// AES key with RSA and the parameter text with AES. Both parameter-text forms the app writes (the
// compact one and the indented one without "\/" escapes) are JSON and parse alike.
OpenedEnvelope openEnvelope(const QByteArray& body, const crypto::RsaPrivateKey& key);

} // namespace sandbox
