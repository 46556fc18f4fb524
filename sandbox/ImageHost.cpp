/*
 * Serves pictures from the store's fixed bucket and fills that bucket from a folder. The route
 * strips its prefix, and picture percent-decodes the rest and cuts it at "@!". The stored bytes
 * and content type are returned, or 404 when the object is absent or private. preload walks the
 * folder recursively and stores each readable file as public-read under its relative path.
 */
#include "sandbox/ImageHost.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

namespace sandbox {

namespace {

const QString kBucket = QStringLiteral("korvane");

// Matching is by case-sensitive suffix, so ".PNG" and any other name are served as JPEG.
QByteArray contentTypeOf(const QString& name) {
    if (name.endsWith(QLatin1String(".png")))
        return "image/png";
    if (name.endsWith(QLatin1String(".mp4")))
        return "video/mp4";
    return "image/jpeg";
}

} // namespace

void ImageHost::installOn(SandboxServer& server, std::shared_ptr<ObjectStore> store,
                          const QString& prefix) {
    server.addRoute("GET", prefix, [store, prefix](const RecordedRequest& request) {
        return picture(*store, request.path.mid(prefix.size()));
    });
}

Reply ImageHost::picture(const ObjectStore& store, const QString& path) {
    QString key = QUrl::fromPercentEncoding(path.toUtf8());
    // For example "a%2Fb.jpg@!w200" becomes the key "a/b.jpg". A path without "@!" is used whole.
    if (const qsizetype at = key.indexOf(QLatin1String("@!")); at >= 0)
        key.truncate(at);
    const auto object = store.object(kBucket, key);
    if (!object || object->acl == "private")
        return Reply::text(404, QStringLiteral("no such picture"));
    Reply reply;
    reply.body = object->data;
    reply.contentType = object->contentType;
    return reply;
}

int ImageHost::preload(ObjectStore& store, const QString& folder) {
    int count = 0;
    const QDir root(folder);
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // Unreadable files are skipped and left out of the returned count.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString key = root.relativeFilePath(path);
        store.putObject(kBucket, key, {file.readAll(), contentTypeOf(key), "public-read"});
        ++count;
    }
    return count;
}

} // namespace sandbox
