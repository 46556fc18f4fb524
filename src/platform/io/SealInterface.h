#pragma once

// The seam between the program and the seal plugin (platform/sealmodule): the ciphers of the
// sealed request (OpenSSL) and plain-HTTP exchanges over the system's own sockets. Apart from
// the input/output plugin, whose network libraries take as long again to load: a start seals its
// requests and sends them to an http server before those are in. Header-only and plain virtual,
// like the other modules' interfaces: bump the interface id below with every change to it.

#include "platform/foundation/HttpClient.h"

#include <QByteArray>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>
#include <optional>

namespace io {

// An RSA public key for PKCS#1 v1.5 encryption. Safe to use from several threads at once.
class RsaEncryptor {
public:
    virtual ~RsaEncryptor() = default;
    virtual int sizeInBytes() const = 0;
    virtual std::optional<QByteArray> encrypt(const QByteArray& plain) const = 0;
};

// The plugin's root object implements this. Any thread.
class SealProvider {
public:
    virtual ~SealProvider() = default;

    // AES-256-CBC with PKCS#7 padding and a zero IV; the key must be 32 bytes.
    virtual std::optional<QByteArray> aes256CbcEncrypt(const QByteArray& plain,
                                                       const QByteArray& key) = 0;
    // A SubjectPublicKeyInfo PEM key; null when it does not read as RSA.
    virtual std::shared_ptr<RsaEncryptor> rsaPublicKey(const QByteArray& pem) = 0;

    using Completion = std::function<void(const ns::HttpResponse&)>;
    // True for the addresses sendPlain() takes: http with a host.
    static bool isPlainAddress(const QUrl& url) {
        return url.isValid() && !url.host().isEmpty() &&
               url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    }
    // One HTTP/1.1 exchange with an http address, started at once on a thread of its own;
    // `done` runs later on the main thread. The requests are written, and their completions
    // posted, in the order of the calls. No cookies, no redirects (a 3xx is the answer), no
    // compression. The timeout is for each wait on the connection (connecting, sending, each
    // part of the answer). A failed exchange sets the response's error to one of
    // ns::HttpClient's codes, without a text. When the application goes first, the exchange
    // ends and `done` is dropped.
    virtual void sendPlain(const ns::HttpRequest& request, Completion done) = 0;
    // Opens `connections` connections to the host of `server` (an http address) for the
    // exchanges sendPlain() starts soon: an exchange that finds one being opened waits for it.
    // A connection whose answer left it open serves the next exchange with its host.
    virtual void openPlainConnections(const QUrl& server, int connections) = 0;
};

} // namespace io

#define POLLMINT_SEAL_PROVIDER_IID "org.pollmint.io.SealProvider/1"
Q_DECLARE_INTERFACE(io::SealProvider, POLLMINT_SEAL_PROVIDER_IID)
