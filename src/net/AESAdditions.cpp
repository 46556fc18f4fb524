#include "net/AESAdditions.h"

#include "platform/io/IoInterface.h"
#include "platform/io/IoLoader.h"

namespace AESAdditions {

std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& data, const QString& key) {
    QByteArray keyBytes = key.toUtf8().left(32);
    keyBytes.append(QByteArray(32 - keyBytes.size(), '\0'));
    // The cipher lives in the input/output module, loaded with the first request.
    io::IoProvider* module = io::io();
    if (!module)
        return std::nullopt;
    return module->aes256CbcEncrypt(data, keyBytes);
}

} // namespace AESAdditions
