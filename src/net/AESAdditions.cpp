#include "net/AESAdditions.h"

#include "net/crypto/Crypto.h"

namespace AESAdditions {

std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& data, const QString& key) {
    QByteArray keyBytes = key.toUtf8().left(32);
    keyBytes.append(QByteArray(32 - keyBytes.size(), '\0'));
    return crypto::aes256CbcEncrypt(data, keyBytes);
}

} // namespace AESAdditions
