#include "net/RequestJiaMi.h"

#include "crypto/Crypto.h"
#include "net/AESAdditions.h"
#include "net/CRSA.h"
#include "net/MyMD5.h"

namespace {

// Base64 text (the key's lines are joined by CR LF) as it stands in the envelope: escaped as the
// pretty JSON writer escapes it ("/" as "\/", CR and LF as "\r" and "\n") and then swapped
// ("+", "/", "=" to "_", "-", "."). One pass straight into the envelope's text.
qsizetype sealedLength(const QByteArray& base64) {
    qsizetype length = base64.size();
    for (const char c : base64)
        length += (c == '/' || c == '\r' || c == '\n') ? 1 : 0;
    return length;
}

QChar* appendSealed(QChar* out, const QByteArray& base64) {
    for (const char c : base64) {
        switch (c) {
        case '+':
            *out++ = QLatin1Char('_');
            break;
        case '=':
            *out++ = QLatin1Char('.');
            break;
        case '/':
            *out++ = QLatin1Char('\\');
            *out++ = QLatin1Char('-');
            break;
        case '\r':
            *out++ = QLatin1Char('\\');
            *out++ = QLatin1Char('r');
            break;
        case '\n':
            *out++ = QLatin1Char('\\');
            *out++ = QLatin1Char('n');
            break;
        default:
            *out++ = QLatin1Char(c);
            break;
        }
    }
    return out;
}

QChar* appendAscii(QChar* out, QLatin1StringView text) {
    for (const char c : text)
        *out++ = QLatin1Char(c);
    return out;
}

// The pretty object {"key", "data"} with the swapped alphabet, made once at its full size.
QString envelopeText(const QByteArray& keyLines, const QByteArray& data) {
    const QLatin1StringView head("{\n  \"key\" : \"");
    const QLatin1StringView middle("\",\n  \"data\" : \"");
    const QLatin1StringView tail("\"\n}");
    QString text(head.size() + sealedLength(keyLines) + middle.size() + sealedLength(data) +
                     tail.size(),
                 Qt::Uninitialized);
    QChar* out = appendAscii(text.data(), head);
    out = appendSealed(out, keyLines);
    out = appendAscii(out, middle);
    out = appendSealed(out, data);
    appendAscii(out, tail);
    return text;
}

} // namespace

RequestJiaMi& RequestJiaMi::shareRequestManager() {
    static RequestJiaMi instance;
    return instance;
}

std::optional<QString> RequestJiaMi::KeyArr(const QStringList& names, const QStringList& values,
                                            const QStringList& jsonNames,
                                            const QStringList& spacedNames) {
    return sealParameterText(MyMD5::getStandardData(names, values, jsonNames, spacedNames));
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
    return envelopeText(*rsaKey, cipher->toBase64());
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
