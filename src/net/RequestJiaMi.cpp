#include "net/RequestJiaMi.h"

#include "net/AESAdditions.h"
#include "net/CRSA.h"
#include "net/MyMD5.h"
#include "net/crypto/Crypto.h"
#include "platform/foundation/Json.h"

RequestJiaMi& RequestJiaMi::shareRequestManager() {
    static RequestJiaMi instance;
    return instance;
}

std::optional<QString> RequestJiaMi::KeyArr(const QStringList& names, const QStringList& values,
                                            const QStringList& jsonNames) {
    return sealParameterText(MyMD5::getStandardData(names, values, jsonNames));
}

std::optional<QString> RequestJiaMi::sealParameterText(const QByteArray& parameterText) {
    // The key's 32 ASCII characters are both the AES key and the RSA plain text.
    const QByteArray aesKey = crypto::randomAlphanumericBytes(32);
    const auto cipher =
        AESAdditions::AES256EncryptWithKey(parameterText, QString::fromLatin1(aesKey));
    if (!cipher)
        return std::nullopt;
    const auto rsaKey = CRSA::shareInstance().encryptBytes(aesKey);
    if (!rsaKey)
        return std::nullopt;
    // The swap works in place on the one outer text.
    QByteArray outer = ns::Json::writePrettyObject(std::vector<std::pair<QByteArray, QByteArray>>{
        {QByteArrayLiteral("key"), *rsaKey}, {QByteArrayLiteral("data"), cipher->toBase64()}});
    return QString::fromLatin1(crypto::swapBase64(std::move(outer)));
}

QString RequestJiaMi::base64Replace(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('+'), QLatin1Char('_'))
        .replace(QLatin1Char('/'), QLatin1Char('-'))
        .replace(QLatin1Char('='), QLatin1Char('.'));
}

QString RequestJiaMi::getTrimText(const QString& text) {
    return text.trimmed();
}
