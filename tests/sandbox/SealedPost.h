#pragma once

#include <QByteArray>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Seals and posts requests the way the app does, built from the crypto primitives and the app's
// public key alone, so the sandbox is checked against the wire form rather than against the app.
namespace sealed {

// RSA PKCS#1 v1.5 with the app's public key.
QByteArray rsaSeal(const QByteArray& plain);

// The envelope text around an RSA-sealed AES key and the AES cipher text: pretty JSON with the
// key's Base64 in CR LF lines, "/" escaped as "\/", then the character swap over the whole text.
QByteArray envelopeText(const QByteArray& sealedKey, const QByteArray& cipher);

// A complete body for `parameterText` under a fresh 32-character key.
QByteArray seal(const QByteArray& parameterText);

QNetworkReply* post(QNetworkAccessManager& manager, const QUrl& url, const QByteArray& body);

struct Answer {
    bool finished = false;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Runs the event loop until the reply finishes; deletes it.
Answer wait(QNetworkReply* reply);

} // namespace sealed
