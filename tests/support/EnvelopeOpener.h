#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace support {

// Opens a sealed request with the sandbox's private key, as the server does.
struct OpenedEnvelope {
    QJsonObject outer;          // {"key", "data"} after the reverse swap
    QByteArray aesKey;          // the 32 key characters
    QByteArray cipher;          // the AES cipher text
    QByteArray parameterText;   // the decrypted parameter text
};

std::optional<OpenedEnvelope> openEnvelope(const QString& envelope);

} // namespace support
