#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Seals a request's parameters into the envelope the application server opens:
// the parameter text under AES-256 with a fresh 32-character key, that key under the server's
// RSA key, both in Base64 inside a small pretty JSON object, with "+", "/" and "=" swapped for
// "_", "-" and ".". One process-wide instance; it holds no state and may seal on any thread.
class RequestJiaMi {
public:
    static RequestJiaMi& shareRequestManager();

    // The envelope of the compact parameter text; nothing when the key or a cipher fails, in
    // which case the request must not be sent.
    // Values named in `jsonNames` are JSON texts that go in as JSON; those named in
    // `spacedNames` keep their spaces (MyMD5::getStandardData).
    std::optional<QString> KeyArr(const QStringList& names, const QStringList& values,
                                  const QStringList& jsonNames = {},
                                  const QStringList& spacedNames = {});
    // The envelope of a parameter text already made (the inline builders' backslash-free text).
    std::optional<QString> sealParameterText(const QByteArray& parameterText);

    static QString base64Replace(const QString& text);
    // The text without leading and trailing white space and line ends.
    static QString getTrimText(const QString& text);

private:
    RequestJiaMi() = default;
};
