#pragma once

#include "sandbox/SandboxServer.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace sandbox {

// Plays the object store of the static-content host and the application server's signing of its
// requests. "getCSToken" answers a token derived from the six signature inputs with a secret
// that only this store knows (made afresh for each store); the store accepts a request that must
// be signed only when its "Authorization" is exactly the token it would issue for the six inputs
// it reconstructs from that request (method, "Content-MD5", "Content-Type", "Date", the "x-pm-*"
// headers and "/<bucket>/<key>" with the multipart sub-resources). Anything else gets 403 and
// changes nothing. Objects live in memory for the life of the store.
//
// Under the route prefix ("/static/"): PUT <bucket>/<key> stores; POST ?uploads, PUT
// ?partNumber=N&uploadId=U and POST ?uploadId=U upload in parts; GET serves an object (unsigned
// for "public-read" objects); DELETE removes one. Used from the server thread and from tests.
class ObjectStore {
public:
    struct Object {
        QByteArray data;
        QByteArray contentType;
        QByteArray acl; // "private", "public-read" or "public-read-write"
    };

    ObjectStore();

    // Answers "getCSToken" on the server and serves the store under `prefix`. The server's
    // handlers keep the store alive.
    static std::shared_ptr<ObjectStore>
    installOn(SandboxServer& server, const QString& prefix = QStringLiteral("/static/"));

    // The token "getCSToken" issues for these inputs: "PM " + Base64 of their HMAC-SHA256.
    QString tokenFor(const QString& method, const QString& contentMD5, const QString& contentType,
                     const QString& date, const QString& canonicalHeaders,
                     const QString& resource) const;

    Reply answerToken(const RecordedRequest& request) const;
    Reply answerStorage(const RecordedRequest& request, const QString& prefix);

    std::optional<Object> object(const QString& bucket, const QString& key) const;
    // Puts an object without a request (demo media).
    void putObject(const QString& bucket, const QString& key, Object object);
    // "<bucket>/<key>" of every stored object, sorted.
    QStringList objectNames() const;
    // Requests refused for a missing or wrong authorization.
    int refusedCount() const;

private:
    struct Upload {
        QString bucket;
        QString key;
        QByteArray contentType;
        QByteArray acl;
        QHash<int, QByteArray> parts;
    };

    const QByteArray secret_;
    mutable QMutex mutex_;           // guards everything below
    QHash<QString, Object> objects_; // by "<bucket>/<key>"
    QHash<QString, Upload> uploads_; // by upload id
    int refused_ = 0;
};

} // namespace sandbox
