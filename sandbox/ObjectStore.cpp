/*
 * Plays a signed object store in memory. answerToken signs six request fields, for logged-in
 * members only, with HMAC-SHA256 under a random secret created at construction. answerStorage
 * parses bucket and key from the path and rebuilds the same six fields from the HTTP request. It
 * requires a matching Authorization header for everything except reads of public-read objects.
 * Objects are held in objects_ keyed by "bucket/key"; multipart uploads wait in uploads_ by id
 * until a completing POST joins their parts. All map access holds mutex_, and refused_ counts
 * signature refusals.
 */
#include "sandbox/ObjectStore.h"

#include "crypto/Crypto.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>
#include <algorithm>

namespace sandbox {

namespace {

// The query names that are part of the signed resource; other query items are not signed.
const QStringList kSubresources = {QStringLiteral("partNumber"), QStringLiteral("uploadId"),
                                   QStringLiteral("uploads")};

// Hex MD5 is used for every ETag, and the completing POST compares each listed part's "etag"
// against it.
QByteArray md5Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

Reply withEtag(Reply reply, const QByteArray& data) {
    reply.headers.append({"ETag", '"' + md5Hex(data) + '"'});
    return reply;
}

// Unlike Reply::json, this is served as "application/json".
Reply jsonReply(const QJsonObject& object) {
    Reply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    reply.contentType = "application/json";
    return reply;
}

// What the store reads of one request: the object it names and the six signature inputs.
struct Parsed {
    QString bucket;
    QString key;
    QUrlQuery query;
    QString method;
    QString contentMD5;
    QString contentType;
    QString date;
    QString canonicalHeaders;
    QString resource;
};

// The path after the prefix must be "bucket/key" with both parts non-empty. "b/k" and "b/x/y.jpg"
// pass, while "/k", "b/" and "b" give nullopt.
std::optional<Parsed> parse(const RecordedRequest& request, const QString& prefix) {
    if (!request.path.startsWith(prefix))
        return std::nullopt;
    const QString rest = request.path.mid(prefix.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == rest.size() - 1)
        return std::nullopt;
    Parsed p;
    p.bucket = rest.left(slash);
    p.key = rest.mid(slash + 1);
    p.query = QUrlQuery(request.url);
    p.method = QString::fromLatin1(request.method);
    p.contentMD5 = QString::fromLatin1(request.header("Content-MD5"));
    p.contentType = QString::fromUtf8(request.header("Content-Type"));
    p.date = QString::fromLatin1(request.header("Date"));

    // Only headers whose names start with "x-pm-", in any case, are signed: lowercased, values
    // trimmed, sorted by name, one "name:value\n" each. For example "X-PM-Object-Acl: public-read"
    // becomes "x-pm-object-acl:public-read\n".
    QList<QPair<QByteArray, QByteArray>> storeHeaders;
    for (const auto& [name, value] : request.headers)
        if (name.toLower().startsWith("x-pm-"))
            storeHeaders.append({name.toLower(), value.trimmed()});
    std::sort(storeHeaders.begin(), storeHeaders.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, value] : storeHeaders)
        p.canonicalHeaders +=
            QString::fromLatin1(name) + QLatin1Char(':') + QString::fromUtf8(value) + u'\n';

    QStringList signedQuery;
    // Subresources appear in kSubresources order with decoded values, and an item with an empty
    // value appears as its bare name. For example "/b/k?partNumber=2&uploadId=abc".
    for (const QString& name : kSubresources) {
        if (!p.query.hasQueryItem(name))
            continue;
        const QString value = p.query.queryItemValue(name, QUrl::FullyDecoded);
        signedQuery << (value.isEmpty() ? name : name + QLatin1Char('=') + value);
    }
    p.resource = QLatin1Char('/') + p.bucket + QLatin1Char('/') + p.key +
                 (signedQuery.isEmpty() ? QString() : u'?' + signedQuery.join(u'&'));
    return p;
}

QString objectName(const QString& bucket, const QString& key) {
    return bucket + QLatin1Char('/') + key;
}

} // namespace

// The secret is new for each store, so a token signed by one instance never verifies against
// another.
ObjectStore::ObjectStore() : secret_(crypto::randomAlphanumericBytes(32)) {}

std::shared_ptr<ObjectStore> ObjectStore::installOn(SandboxServer& server, const QString& prefix) {
    auto store = std::make_shared<ObjectStore>();
    server.handle(QStringLiteral("getCSToken"),
                  [store](const RecordedRequest& request) { return store->answerToken(request); });
    server.addRoute({}, prefix, [store, prefix](const RecordedRequest& request) {
        return store->answerStorage(request, prefix);
    });
    return store;
}

void ObjectStore::putObject(const QString& bucket, const QString& key, Object object) {
    QMutexLocker lock(&mutex_);
    objects_.insert(bucket + QLatin1Char('/') + key, std::move(object));
}

QString ObjectStore::tokenFor(const QString& method, const QString& contentMD5,
                              const QString& contentType, const QString& date,
                              const QString& canonicalHeaders, const QString& resource) const {
    // The signed text is the six fields joined by newlines. The client's parameters must equal
    // what parse rebuilds, byte for byte, or the Authorization header will not match.
    const QString text =
        QStringList{method, contentMD5, contentType, date, canonicalHeaders, resource}.join(
            QLatin1Char('\n'));
    return QStringLiteral("PM ") +
           QString::fromLatin1(
               QMessageAuthenticationCode::hash(text.toUtf8(), secret_, QCryptographicHash::Sha256)
                   .toBase64());
}

Reply ObjectStore::answerToken(const RecordedRequest& request) const {
    // Like the application server, it signs only for a member who is logged in.
    if (request.parameter(QStringLiteral("token")).isEmpty())
        return Reply::json(
            {{QStringLiteral("code"), -1}, {QStringLiteral("txt"), QStringLiteral("请先登录")}});
    // "ossHeaders" and "resource" are signed exactly as sent, so the client must already have put
    // them in the canonical form parse builds.
    const QString token = tokenFor(
        request.parameter(QStringLiteral("method")), request.parameter(QStringLiteral("md5")),
        request.parameter(QStringLiteral("contentType")), request.parameter(QStringLiteral("date")),
        request.parameter(QStringLiteral("ossHeaders")),
        request.parameter(QStringLiteral("resource")));
    return Reply::json({{QStringLiteral("code"), 1},
                        {QStringLiteral("txt"), QString()},
                        {QStringLiteral("data"), QJsonObject{{QStringLiteral("token"), token}}}});
}

Reply ObjectStore::answerStorage(const RecordedRequest& request, const QString& prefix) {
    const auto p = parse(request, prefix);
    if (!p)
        return Reply::text(400, QStringLiteral("no bucket and object in the path"));
    const QString name = objectName(p->bucket, p->key);
    const bool read = request.method == "GET" || request.method == "HEAD";

    QMutexLocker lock(&mutex_);
    const auto stored = objects_.constFind(name);
    // A read of a missing object gets 404 before any signature check.
    if (read && stored == objects_.cend())
        return Reply::text(404, QStringLiteral("no such object"));
    // Any ACL starting with "public-read" counts, "public-read-write" included. It frees only
    // reads from signing; writes to a public object still need a signature.
    const bool publicRead = stored != objects_.cend() && stored->acl.startsWith("public-read");
    if (!(read && publicRead)) {
        const QString expected = tokenFor(p->method, p->contentMD5, p->contentType, p->date,
                                          p->canonicalHeaders, p->resource);
        // A request without a Date header is refused even if its signature matches, and the header
        // comparison is exact.
        if (p->date.isEmpty() || request.header("Authorization") != expected.toUtf8()) {
            ++refused_;
            return Reply::text(403, QStringLiteral("signature does not match"));
        }
    }
    // The Content-MD5 check runs whenever there is a body or a Content-Type. An empty body sent
    // with a Content-Type must carry the Base64 MD5 of empty data.
    if (!request.body.isEmpty() || !p->contentType.isEmpty()) {
        const QByteArray digest =
            QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toBase64();
        if (p->contentMD5.toLatin1() != digest)
            return Reply::text(400, QStringLiteral("Content-MD5 does not match the body"));
    }

    const bool hasUploadId = p->query.hasQueryItem(QStringLiteral("uploadId"));
    const QString uploadId = p->query.queryItemValue(QStringLiteral("uploadId"));
    if (read) {
        Reply reply;
        // HEAD sends no body but keeps the stored object's content type and ETag.
        reply.body = request.method == "HEAD" ? QByteArray() : stored->data;
        reply.contentType = stored->contentType;
        return withEtag(reply, stored->data);
    }
    // Deleting an absent object still answers 204, once the signature has passed.
    if (request.method == "DELETE") {
        objects_.remove(name);
        Reply reply;
        reply.status = 204;
        reply.contentType = "text/plain";
        return reply;
    }
    if (request.method == "PUT" && !hasUploadId) {
        // Without the x-pm-object-acl header, the stored object is private.
        const QByteArray acl = request.header("x-pm-object-acl");
        objects_.insert(name, {request.body, request.header("Content-Type"),
                               acl.isEmpty() ? QByteArray("private") : acl});
        return withEtag(Reply::text(200, QStringLiteral("stored")), request.body);
    }
    if (request.method == "POST" && p->query.hasQueryItem(QStringLiteral("uploads"))) {
        // The new upload records its bucket and key so that parts cannot target another object.
        // Its content type comes from the JSON body's "contentType" field, not from the request
        // header.
        const QString id = QString::fromLatin1(crypto::randomAlphanumericBytes(24));
        const QByteArray acl = request.header("x-pm-object-acl");
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        uploads_.insert(id, {p->bucket,
                             p->key,
                             body.value(u"contentType").toString().toUtf8(),
                             acl.isEmpty() ? QByteArray("private") : acl,
                             {}});
        return jsonReply({{QStringLiteral("uploadId"), id}});
    }

    // Every remaining request must name an existing uploadId for this same bucket and key;
    // otherwise it gets 404.
    const auto upload = uploads_.find(uploadId);
    if (!hasUploadId || upload == uploads_.end() || upload->bucket != p->bucket ||
        upload->key != p->key)
        return Reply::text(404, QStringLiteral("no such upload"));
    if (request.method == "PUT") {
        bool ok = false;
        // The part number must be a positive integer. Uploading the same number again replaces
        // that part.
        const int number = p->query.queryItemValue(QStringLiteral("partNumber")).toInt(&ok);
        if (!ok || number < 1)
            return Reply::text(400, QStringLiteral("bad part number"));
        upload->parts.insert(number, request.body);
        return withEtag(Reply::text(200, QStringLiteral("part stored")), request.body);
    }
    if (request.method == "POST") {
        const QJsonArray parts =
            QJsonDocument::fromJson(request.body).object().value(u"parts").toArray();
        QByteArray data;
        // The list must run 1..n in order, and each etag must be the hex MD5 of the stored part.
        // With parts 1 and 2 stored, [1,2] joins them, while [2,1] fails here and [1] fails at the
        // count check.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QJsonObject part = parts.at(i).toObject();
            const int number = part.value(u"partNumber").toInt();
            if (number != i + 1 || !upload->parts.contains(number) ||
                part.value(u"etag").toString().toLatin1() != md5Hex(upload->parts.value(number)))
                return Reply::text(400, QStringLiteral("the part list does not match the parts"));
            data += upload->parts.value(number);
        }
        if (parts.size() != upload->parts.size())
            return Reply::text(400, QStringLiteral("the part list does not match the parts"));
        objects_.insert(name, {data, upload->contentType, upload->acl});
        // The upload is removed only on success, so a rejected part list can be corrected and sent
        // again.
        uploads_.erase(upload);
        return withEtag(Reply::text(200, QStringLiteral("completed")), data);
    }
    // Only reached by a method other than GET, HEAD, DELETE, PUT or POST that names a valid
    // upload.
    return Reply::text(405, QStringLiteral("method not allowed"));
}

std::optional<ObjectStore::Object> ObjectStore::object(const QString& bucket,
                                                       const QString& key) const {
    QMutexLocker lock(&mutex_);
    // Looked up under the lock; a copy of the stored object is returned, or nullopt when the name
    // is absent.
    const auto found = objects_.constFind(objectName(bucket, key));
    if (found == objects_.cend())
        return std::nullopt;
    return *found;
}

QStringList ObjectStore::objectNames() const {
    QMutexLocker lock(&mutex_);
    // Names come back sorted, in "bucket/key" form.
    QStringList names = objects_.keys();
    names.sort();
    return names;
}

int ObjectStore::refusedCount() const {
    QMutexLocker lock(&mutex_);
    return refused_;
}

} // namespace sandbox
