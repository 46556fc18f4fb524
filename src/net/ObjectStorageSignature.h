#pragma once

#include "platform/services/ObjectStorageClient.h"

#include <QString>
#include <optional>

// The application's side of object-storage signing: it holds no storage credentials and asks
// the application server ("getCSToken") for the authorization of each storage request.
class ObjectStorageSignature {
public:
    static inline const QString Bucket = QStringLiteral("korvane");
    static constexpr int TimeoutMs = 50000;

    // Sends "getCSToken" with the six signature inputs and answers the reply's "data" ->
    // "token", or nothing when there is none (no connection, time-out, a body that is not JSON,
    // no such field); the reply's code is not read. The parameter text is the backslash-free
    // one, so spaces, commas and slashes of the inputs reach the server unchanged.
    //
    // Blocks the calling thread for up to 50 s: call it on a worker thread (the storage
    // client's), never on the main thread. The stored token and the device identifier are
    // read on the main thread, which must therefore keep running its event loop meanwhile.
    static std::optional<QString> upAliOss(const QString& method, const QString& md5,
                                           const QString& contentType, const QString& date,
                                           const QString& ossHeaders, const QString& resource);

    // Sets the shared storage client up for an upload: bucket host = the static-content host,
    // access control 1 (every request but reads signed), and `provider` as its signature
    // provider, replacing the previous one. A screen passes a provider that holds it and calls
    // upAliOss; the default calls upAliOss alone.
    static void getAliOSS(svc::ObjectStorageClient::SignatureProvider provider = &upAliOss);
};
