#pragma once

#include "platform/foundation/HttpClient.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace svc {

// The client of the object store on the static-content host. It holds no storage credentials:
// for every request it must sign, it computes the six signature inputs and asks the installed
// signature provider for the authorization, which it sends as the "Authorization" header.
//
// Threads: every operation runs on the client's own worker threads. The signature provider is
// called there (it may block, e.g. on a synchronous request to the application server), and so
// are the completion, failure and progress callbacks: a caller that touches views or sends a
// follow-up request from them hands that work to the main thread itself (ns::Dispatch::main).
// Set-up calls may come from any thread; each operation takes the host, access control and
// provider that are installed when it is started.
//
// Requests (the store's protocol, relative to the bucket host):
//   PUT    <bucket>/<key>                           upload in-memory data
//   POST   <bucket>/<key>?uploads                   start a multipart upload -> {"uploadId"}
//   PUT    <bucket>/<key>?partNumber=N&uploadId=U   one part of it
//   POST   <bucket>/<key>?uploadId=U                complete it: {"parts":[{partNumber,etag}]}
//   DELETE <bucket>/<key>                           delete
// Each signed request carries "Date" (RFC 1123, GMT), "Content-Type" and "Content-MD5" (Base64
// of the body's MD5) when it has a body, the store headers "x-pm-*" and the authorization.
class ObjectStorageClient {
public:
    // Which requests are signed: 0 private (every request), 1 public read (every request except
    // reads), 2 public read-write (none). Uploads declare it to the store in "x-pm-object-acl".
    enum Acl { AclPrivate = 0, AclPublicRead = 1, AclPublicReadWrite = 2 };

    // (method, content MD5, content type, date, canonical store headers, resource) ->
    // authorization, or nothing when none can be given. The canonical headers are the "x-pm-*"
    // headers in name order, each "name:value" followed by a line feed; the resource is
    // "/<bucket>/<key>" with the multipart sub-resources in name order as a query.
    using SignatureProvider = std::function<std::optional<QString>(
        const QString& method, const QString& contentMD5, const QString& contentType,
        const QString& date, const QString& canonicalHeaders, const QString& resource)>;
    using Completion = std::function<void()>;
    using Failure = std::function<void(const ns::HttpError&)>;
    // Bytes the store has confirmed so far, and the file's size.
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    // Error codes in ErrorDomain (transport failures keep the HTTP client's codes).
    static inline const QString ErrorDomain = QStringLiteral("ObjectStorageErrorDomain");
    enum Error : int {
        NoAuthorization = -3001, // the provider gave no authorization; nothing was sent
        Refused = -3002,         // the store answered with a non-2xx status
        FileUnreadable = -3003,
        BadObjectName = -3004,
        BadStoreReply = -3005,
    };

    static ObjectStorageClient& sharedClient();

    void setDefaultBucketHostName(const QString& url); // ends with "/" once set
    QString defaultBucketHostName() const;
    void setDefaultBucketAcl(int acl);
    int defaultBucketAcl() const;
    // Replaces the previous provider (and releases what it held).
    void setSignatureProvider(SignatureProvider provider);
    // Part size of file uploads; at least 1 byte. 256 KiB unless changed.
    void setPartSize(qint64 bytes);

    void putData(const QByteArray& data, const QString& contentType, const QString& bucket,
                 const QString& key, Completion completion, Failure failure);
    // Uploads a local file in parts, reporting progress after each part the store confirmed.
    // When an upload of the same file (path, size and modification time) to the same object
    // failed earlier in this process, it resumes after the last confirmed part.
    void putFile(const QString& path, const QString& contentType, const QString& bucket,
                 const QString& key, Progress progress, Completion completion, Failure failure);
    void deleteObject(const QString& bucket, const QString& key, Completion completion,
                      Failure failure);

    // Waits up to `msecs` (-1: no limit) for every started operation to finish; answers whether
    // all have. An operation may be waiting for the main thread (the signature request reads
    // the settings store there), so the main thread should wait with 0 while running its loop.
    bool waitForDone(int msecs = -1);
    // Back to a new client's state: host, access control, provider and part size defaults,
    // no resumable uploads. Operations under way keep what they started with.
    void reset();

    // The RFC 1123 form of a moment in GMT ("Thu, 03 Mar 2016 01:05:07 GMT").
    static QString httpDate(const QDateTime& when);
    // Base64 of the MD5 of the bytes.
    static QString contentMD5(const QByteArray& body);

    ObjectStorageClient();
    ~ObjectStorageClient();
    ObjectStorageClient(const ObjectStorageClient&) = delete;
    ObjectStorageClient& operator=(const ObjectStorageClient&) = delete;

    struct Resume; // a multipart upload that may be continued

private:
    struct Settings {
        QString host;
        int acl = AclPublicRead;
        SignatureProvider provider;
        qint64 partSize = 0;
    };
    Settings settings() const;
    std::shared_ptr<Resume> resumeFor(const QString& identity);

    mutable QMutex mutex_; // guards everything below
    Settings settings_;
    QHash<QString, std::shared_ptr<Resume>> resumes_;
    std::unique_ptr<QThreadPool> pool_;
};

} // namespace svc
