#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// AES of the sealed request.
namespace AESAdditions {

// AES-256-CBC, PKCS#7 padding, zero IV; the key's first 32 UTF-8 bytes (zero-filled when
// shorter) are the AES key. Nothing when the cipher fails.
std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& data, const QString& key);

} // namespace AESAdditions
