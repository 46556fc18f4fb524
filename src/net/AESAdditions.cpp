#include "net/AESAdditions.h"

#include "platform/io/IoLoader.h"
#include "platform/io/SealInterface.h"

namespace AESAdditions {

std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& data, const QString& key) {
    QByteArray keyBytes = key.toUtf8().left(32);
    keyBytes.append(QByteArray(32 - keyBytes.size(), '\0'));
    // The cipher lives in its own module, loaded ahead of the start's first request.
    io::SealProvider* module = io::seal();
    if (!module)
        return std::nullopt;
    return module->aes256CbcEncrypt(data, keyBytes);
}

} // namespace AESAdditions
