/*
 * Uploads and deletes objects in the store from the client's own worker pool. Each operation
 * copies the current settings under the mutex and queues a task. On the worker the task checks the
 * object name, builds StoreRequests and passes them to perform(), which signs a request through
 * the provider when the access control asks for it, sends it blocking and turns a non-2xx status
 * into Refused; finish() then calls exactly one callback, if present. putFile runs a multipart
 * upload whose progress lives in a Resume kept in resumes_ by file identity: resumeFor takes it
 * out for the duration, and a failure puts it back only once an upload id exists, so a later call
 * continues after the confirmed parts.
 */
#include "platform/services/ObjectStorageClient.h"

#include "platform/foundation/Clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUrl>
#include <algorithm>
#include <variant>

Q_LOGGING_CATEGORY(lcStorage, "pollmint.storage")

namespace svc {

namespace {

// The part size of a new client and after reset().
constexpr qint64 kDefaultPartSize = 256 * 1024;
// Applied as a silence timeout, not a total one (see perform).
constexpr int kRequestTimeoutMs = 60000;
constexpr int kWorkerThreads = 4;

ns::HttpError storageError(int code, const QString& text) {
    return ns::HttpError{ObjectStorageClient::ErrorDomain, code, text};
}

// Any value other than 0 or 2 is declared as "public-read", the same as AclPublicRead.
QByteArray aclName(int acl) {
    switch (acl) {
    case ObjectStorageClient::AclPrivate:
        return "private";
    case ObjectStorageClient::AclPublicReadWrite:
        return "public-read-write";
    default:
        return "public-read";
    }
}

// Traced per value: 2 is never signed; 0 is always signed; 1, and any other number, is signed for
// every method except GET and HEAD.
bool needsSignature(int acl, const QByteArray& method) {
    if (acl == ObjectStorageClient::AclPublicReadWrite)
        return false;
    const bool read = method == "GET" || method == "HEAD";
    return acl == ObjectStorageClient::AclPrivate || !read;
}

// Bucket names are plain; keys are "/"-separated segments that URL handling leaves alone.
bool isValidObject(const QString& bucket, const QString& key) {
    // The bucket must start with a lower-case letter or digit and hold only those and hyphens:
    // "my-bucket" passes, while "My-Bucket" and "-x" fail.
    static const QRegularExpression plainBucket(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    if (!plainBucket.match(bucket).hasMatch() || key.isEmpty())
        return false;
    // split keeps empty parts, so "a//b", "/a" and "a/" fail on an empty segment; "." and "..",
    // and any character below 0x20, also fail; "photos/a.png" passes.
    const QStringList segments = key.split(QLatin1Char('/'));
    return std::none_of(segments.cbegin(), segments.cend(), [](const QString& s) {
        return s.isEmpty() || s == u"." || s == u".." ||
               std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x20; });
    });
}

// One request to the store before it is signed.
struct StoreRequest {
    QByteArray method;
    QString bucket;
    QString key;
    QList<QPair<QString, QString>> subresources; // in name order; an empty value is a bare name
    QByteArray body;
    QString contentType;                               // only with a body
    QList<QPair<QByteArray, QByteArray>> storeHeaders; // "x-pm-*", lower-case names
};

// Keeps the given order, so callers list names already sorted:
// {("partNumber","3"),("uploadId","U")} gives "partNumber=3&uploadId=U", and {("uploads","")}
// gives "uploads".
QString subresourceQuery(const StoreRequest& r) {
    QStringList parts;
    for (const auto& [name, value] : r.subresources)
        parts << (value.isEmpty() ? name : name + QLatin1Char('=') + value);
    return parts.join(QLatin1Char('&'));
}

// The unencoded form given to the signature provider, e.g. "/bucket/key?uploads", while urlOf
// percent-encodes the path it sends.
QString resourceOf(const StoreRequest& r) {
    const QString query = subresourceQuery(r);
    return QLatin1Char('/') + r.bucket + QLatin1Char('/') + r.key +
           (query.isEmpty() ? QString() : QLatin1Char('?') + query);
}

// Takes the list by value, so sorting leaves the request's own header order alone; the result is
// e.g. "x-pm-object-acl:public-read\n".
QString canonicalHeaders(QList<QPair<QByteArray, QByteArray>> headers) {
    std::sort(headers.begin(), headers.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QString out;
    for (const auto& [name, value] : headers)
        out += QString::fromLatin1(name) + QLatin1Char(':') + QString::fromUtf8(value) +
               QLatin1Char('\n');
    return out;
}

QUrl urlOf(const QString& host, const StoreRequest& r) {
    // Each segment is encoded on its own, so "/" stays a separator while other reserved characters
    // are escaped. Host ends with "/" once set, so plain concatenation gives "host/bucket/key".
    // The query is not encoded, which holds because its values are part numbers and upload ids
    // limited to plain characters.
    QString path = QString::fromLatin1(QUrl::toPercentEncoding(r.bucket));
    for (const QString& segment : r.key.split(QLatin1Char('/')))
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    const QString query = subresourceQuery(r);
    return QUrl(host + path + (query.isEmpty() ? QString() : QLatin1Char('?') + query),
                QUrl::StrictMode);
}

struct Outcome {
    std::optional<ns::HttpError> error;
    ns::HttpResponse response;
};

// Signs (when the access control asks for it) and sends one request on this worker thread.
Outcome perform(const ObjectStorageClient::SignatureProvider& provider, const QString& host,
                int acl, const StoreRequest& r) {
    const QUrl url = urlOf(host, r);
    // An empty host is refused explicitly, because a bare relative path can still be a valid QUrl.
    if (host.isEmpty() || !url.isValid())
        return {ns::HttpClient::errorWithCode(ns::HttpClient::BadURL), {}};

    // Computed once, so the Date header and the signed date are the same string.
    const QString date = ObjectStorageClient::httpDate(ns::Clock::now());
    // Empty for a request with neither body nor type (DELETE), and passed empty to the provider
    // then.
    const QString md5 = r.body.isEmpty() && r.contentType.isEmpty()
                            ? QString()
                            : ObjectStorageClient::contentMD5(r.body);
    ns::HttpRequest request;
    request.method = r.method;
    request.url = url;
    request.body = r.body;
    request.timeoutMs = kRequestTimeoutMs;
    request.timeoutOnSilenceOnly = true; // an upload takes as long as its body needs
    request.headers.append({"Date", date.toLatin1()});
    if (!r.contentType.isEmpty()) {
        request.headers.append({"Content-Type", r.contentType.toUtf8()});
        request.headers.append({"Content-MD5", md5.toLatin1()});
    }
    for (const auto& header : r.storeHeaders)
        request.headers.append(header);

    // A missing provider, or one answering nothing or an empty string, ends the request here with
    // NoAuthorization, before anything goes on the network.
    if (needsSignature(acl, r.method)) {
        std::optional<QString> authorization;
        if (provider)
            authorization = provider(QString::fromLatin1(r.method), md5, r.contentType, date,
                                     canonicalHeaders(r.storeHeaders), resourceOf(r));
        if (!authorization || authorization->isEmpty()) {
            qCInfo(lcStorage) << "no authorization for" << r.method << "; request not sent";
            return {storageError(ObjectStorageClient::NoAuthorization,
                                 QStringLiteral("未能取得上传授权。")),
                    {}};
        }
        request.headers.append({"Authorization", authorization->toUtf8()});
    }

    // A transport error keeps the HTTP client's own domain and code; a status outside 200–299
    // becomes Refused with the status in the text. The response is kept either way, so putFile can
    // read its body and headers.
    Outcome outcome;
    outcome.response = ns::HttpClient::sendBlocking(request);
    if (outcome.response.error) {
        outcome.error = outcome.response.error;
    } else if (outcome.response.status < 200 || outcome.response.status > 299) {
        qCInfo(lcStorage) << r.method << "refused by the store with" << outcome.response.status;
        outcome.error =
            storageError(ObjectStorageClient::Refused,
                         QStringLiteral("上传失败（%1）。").arg(outcome.response.status));
    }
    return outcome;
}

// Runs the failure or completion callback of a finished operation.
void finish(const std::optional<ns::HttpError>& error, const ObjectStorageClient::Completion& done,
            const ObjectStorageClient::Failure& failed) {
    // At most one callback runs; an absent one is skipped silently.
    if (error) {
        if (failed)
            failed(*error);
    } else if (done) {
        done();
    }
}

} // namespace

// A multipart upload under way: its id at the store and the digests of the parts the store
// confirmed, in order. The part size is fixed when the upload starts.
struct ObjectStorageClient::Resume {
    QString uploadId;
    // Copied from the settings when the Resume is made, so a later setPartSize cannot shift the
    // part boundaries of an upload already under way.
    qint64 partSize = 0;
    // Entry i is the hex MD5 of part i + 1; its count is the number of parts already confirmed.
    QStringList etags;
};

ObjectStorageClient& ObjectStorageClient::sharedClient() {
    // Never destroyed: worker threads may still be finishing while the process exits. The workers'
    // tasks are waited for when the application object ends; a worker thread may still be on its
    // way out after that wait, so the cipher releases its per-thread state at the end of each
    // operation rather than at the thread's exit.
    static auto* client = [] {
        auto* made = new ObjectStorageClient;
        qAddPostRoutine([] { sharedClient().waitForDone(); });
        return made;
    }();
    return *client;
}

// At most four operations run at once; further ones wait in the pool's queue.
ObjectStorageClient::ObjectStorageClient() : pool_(std::make_unique<QThreadPool>()) {
    pool_->setMaxThreadCount(kWorkerThreads);
    settings_.partSize = kDefaultPartSize;
}

ObjectStorageClient::~ObjectStorageClient() {
    // Blocks until every queued task has run, since putFile tasks use this client's mutex and
    // resume table.
    pool_->waitForDone();
}

void ObjectStorageClient::setDefaultBucketHostName(const QString& url) {
    QMutexLocker lock(&mutex_);
    // "host" becomes "host/"; an empty value stays empty, which perform reports as BadURL.
    settings_.host = url.isEmpty() || url.endsWith(QLatin1Char('/')) ? url : url + u'/';
}

QString ObjectStorageClient::defaultBucketHostName() const {
    QMutexLocker lock(&mutex_);
    return settings_.host;
}

void ObjectStorageClient::setDefaultBucketAcl(int acl) {
    QMutexLocker lock(&mutex_);
    settings_.acl = acl;
}

int ObjectStorageClient::defaultBucketAcl() const {
    QMutexLocker lock(&mutex_);
    return settings_.acl;
}

void ObjectStorageClient::setSignatureProvider(SignatureProvider provider) {
    SignatureProvider previous;
    {
        QMutexLocker lock(&mutex_);
        previous = std::exchange(settings_.provider, std::move(provider));
    }
    // `previous` (and whatever it holds) is released here, outside the lock.
}

void ObjectStorageClient::setPartSize(qint64 bytes) {
    QMutexLocker lock(&mutex_);
    // Zero or a negative value becomes 1, which keeps the part count in putFile a division by at
    // least 1.
    settings_.partSize = std::max<qint64>(1, bytes);
}

ObjectStorageClient::Settings ObjectStorageClient::settings() const {
    QMutexLocker lock(&mutex_);
    // Returns a copy, so an operation keeps the host, access control and provider it started with,
    // whatever later set-up calls change.
    return settings_;
}

std::shared_ptr<ObjectStorageClient::Resume>
ObjectStorageClient::resumeFor(const QString& identity) {
    QMutexLocker lock(&mutex_);
    // Taken out while in use, so two uploads of one file never share an upload id.
    if (auto kept = resumes_.take(identity))
        return kept;
    auto fresh = std::make_shared<Resume>();
    // A new upload takes the part size in force now; a resumed one keeps its own.
    fresh->partSize = settings_.partSize;
    return fresh;
}

bool ObjectStorageClient::waitForDone(int msecs) { return pool_->waitForDone(msecs); }

void ObjectStorageClient::reset() {
    SignatureProvider previous;
    {
        QMutexLocker lock(&mutex_);
        // The provider is moved out so it is destroyed after the lock is released, as in
        // setSignatureProvider. Tasks under way still hold their Resume and may put it back into
        // the cleared table when they fail.
        previous = std::exchange(settings_.provider, {});
        settings_ = Settings{};
        settings_.partSize = kDefaultPartSize;
        resumes_.clear();
    }
}

QString ObjectStorageClient::httpDate(const QDateTime& when) {
    // The C locale gives English day and month names whatever the system locale; the conversion to
    // UTC makes the 'GMT' suffix true.
    return QLocale::c().toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
}

QString ObjectStorageClient::contentMD5(const QByteArray& body) {
    return QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toBase64());
}

void ObjectStorageClient::putData(const QByteArray& data, const QString& contentType,
                                  const QString& bucket, const QString& key, Completion completion,
                                  Failure failure) {
    const Settings s = settings();
    // Arguments are copied into the task and callbacks moved in; everything, including a name
    // error, is reported from the worker thread.
    pool_->start([s, data, contentType, bucket, key, completion = std::move(completion),
                  failure = std::move(failure)] {
        if (!isValidObject(bucket, key))
            return finish(storageError(BadObjectName, QStringLiteral("对象名无效。")), completion,
                          failure);
        // Without a given type the data goes as application/octet-stream, so it always carries
        // Content-Type and Content-MD5.
        StoreRequest r{"PUT",
                       bucket,
                       key,
                       {},
                       data,
                       contentType.isEmpty() ? QStringLiteral("application/octet-stream")
                                             : contentType,
                       {{"x-pm-object-acl", aclName(s.acl)}}};
        finish(perform(s.provider, s.host, s.acl, r).error, completion, failure);
    });
}

void ObjectStorageClient::deleteObject(const QString& bucket, const QString& key,
                                       Completion completion, Failure failure) {
    const Settings s = settings();
    pool_->start(
        [s, bucket, key, completion = std::move(completion), failure = std::move(failure)] {
            if (!isValidObject(bucket, key))
                return finish(storageError(BadObjectName, QStringLiteral("对象名无效。")),
                              completion, failure);
            // No body, type or store headers: no Content-Type, Content-MD5 or "x-pm-*" header is
            // sent, and the provider gets an empty MD5.
            StoreRequest r{"DELETE", bucket, key, {}, {}, {}, {}};
            finish(perform(s.provider, s.host, s.acl, r).error, completion, failure);
        });
}

void ObjectStorageClient::putFile(const QString& path, const QString& contentType,
                                  const QString& bucket, const QString& key, Progress progress,
                                  Completion completion, Failure failure) {
    const Settings s = settings();
    // Captures this for resumeFor and for putting a failed upload back into resumes_.
    pool_->start([this, s, path, contentType, bucket, key, progress = std::move(progress),
                  completion = std::move(completion), failure = std::move(failure)] {
        if (!isValidObject(bucket, key))
            return finish(storageError(BadObjectName, QStringLiteral("对象名无效。")), completion,
                          failure);
        QFile file(path);
        const QFileInfo info(path);
        // A directory, a missing path or a file that cannot be opened all give FileUnreadable.
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            return finish(storageError(FileUnreadable, QStringLiteral("无法读取要上传的文件。")),
                          completion, failure);
        const qint64 total = file.size();
        // Bucket, key, canonical path, size and modification time joined by line feeds. Changing
        // any of them, for example editing the file, yields a new identity and so a fresh upload.
        const QString identity =
            QStringList{bucket, key, info.canonicalFilePath(), QString::number(total),
                        QString::number(info.lastModified().toMSecsSinceEpoch())}
                .join(QLatin1Char('\n'));
        const std::shared_ptr<Resume> resume = resumeFor(identity);
        // Keeps the upload for a later call unless it completed.
        auto failWith = [&](const ns::HttpError& error) {
            {
                QMutexLocker lock(&mutex_);
                if (!resume->uploadId.isEmpty())
                    resumes_.insert(identity, resume);
            }
            finish(error, completion, failure);
        };

        // Only a fresh Resume starts an upload; a resumed one skips to its next part.
        if (resume->uploadId.isEmpty()) {
            const QByteArray body =
                QJsonDocument(QJsonObject{{QStringLiteral("contentType"), contentType}})
                    .toJson(QJsonDocument::Compact);
            StoreRequest start{"POST",
                               bucket,
                               key,
                               {{QStringLiteral("uploads"), QString()}},
                               body,
                               QStringLiteral("application/json"),
                               {{"x-pm-object-acl", aclName(s.acl)}}};
            const Outcome started = perform(s.provider, s.host, s.acl, start);
            if (started.error)
                return failWith(*started.error);
            // 1 to 128 letters, digits, "_" or "-", so the id can go into the query without
            // encoding.
            static const QRegularExpression plainId(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
            const QString id = QJsonDocument::fromJson(started.response.body)
                                   .object()
                                   .value(QLatin1String("uploadId"))
                                   .toString();
            if (!plainId.match(id).hasMatch())
                return failWith(
                    storageError(BadStoreReply, QStringLiteral("存储服务的回复无效。")));
            resume->uploadId = id;
        }

        const qint64 partSize = resume->partSize;
        // Rounds up: 600 KiB in 256 KiB parts gives (600 + 255) / 256 = 3 parts of 256, 256 and 88
        // KiB; an empty file gives 0 parts.
        const qint64 parts = (total + partSize - 1) / partSize;
        // Resumes after the confirmed parts: with two etags kept, the loop starts at part 3.
        for (qint64 number = resume->etags.size() + 1; number <= parts; ++number) {
            if (!file.seek((number - 1) * partSize))
                return failWith(
                    storageError(FileUnreadable, QStringLiteral("无法读取要上传的文件。")));
            const QByteArray chunk = file.read(partSize);
            // The last part is shorter: part 3 above expects min(256, 600 − 512) = 88 KiB. A short
            // read, such as a file shrunk since, fails and keeps the upload.
            const qint64 expected = std::min(partSize, total - (number - 1) * partSize);
            if (chunk.size() != expected)
                return failWith(
                    storageError(FileUnreadable, QStringLiteral("无法读取要上传的文件。")));
            StoreRequest part{"PUT",
                              bucket,
                              key,
                              {{QStringLiteral("partNumber"), QString::number(number)},
                               {QStringLiteral("uploadId"), resume->uploadId}},
                              chunk,
                              QStringLiteral("application/octet-stream"),
                              {}};
            const Outcome sent = perform(s.provider, s.host, s.acl, part);
            if (sent.error)
                return failWith(*sent.error);
            const QString etag = QString::fromLatin1(
                QCryptographicHash::hash(chunk, QCryptographicHash::Md5).toHex());
            // The store's ETag, with quotes removed, must equal the hex MD5 of the bytes sent; on
            // a mismatch only the earlier parts stay confirmed.
            if (QString::fromLatin1(sent.response.header("ETag")).remove(u'"') != etag)
                return failWith(
                    storageError(BadStoreReply, QStringLiteral("存储服务的回复无效。")));
            resume->etags << etag;
            if (progress)
                progress(std::min(number * partSize, total), total);
        }

        QJsonArray list;
        for (qsizetype i = 0; i < resume->etags.size(); ++i)
            list.append(QJsonObject{{QStringLiteral("partNumber"), int(i + 1)},
                                    {QStringLiteral("etag"), resume->etags.at(i)}});
        StoreRequest complete{"POST",
                              bucket,
                              key,
                              {{QStringLiteral("uploadId"), resume->uploadId}},
                              QJsonDocument(QJsonObject{{QStringLiteral("parts"), list}})
                                  .toJson(QJsonDocument::Compact),
                              QStringLiteral("application/json"),
                              {}};
        // A failure here keeps the upload with all its parts, so the next call sends only this
        // completion request.
        const Outcome completed = perform(s.provider, s.host, s.acl, complete);
        if (completed.error)
            return failWith(*completed.error);
        // An empty file has no per-part reports, so one (0, 0) report comes before completion.
        if (parts == 0 && progress)
            progress(0, 0);
        // On success the Resume is not put back and is released with this task.
        finish(std::nullopt, completion, failure);
    });
}

} // namespace svc
