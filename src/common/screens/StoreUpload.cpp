#include "common/screens/StoreUpload.h"

#include "net/ObjectStorageSignature.h"
#include "platform/foundation/Dispatch.h"
#include "platform/services/ObjectStorageClient.h"

#include <QFile>
#include <QPointer>

namespace StoreUpload {

namespace {

// The outcome, handed from the storage client's thread to the main thread while `context` lives.
std::function<void(bool)> onMain(QObject* context, std::function<void(bool)> done,
                                 const QString& deleteAfter = {}) {
    QPointer<QObject> guard(context);
    return [guard, deleteAfter, done = std::move(done)](bool ok) {
        ns::Dispatch::main([guard, deleteAfter, done, ok] {
            if (!deleteAfter.isEmpty())
                QFile::remove(deleteAfter);
            if (guard)
                done(ok);
        });
    };
}

} // namespace

void uploadPhoto(QObject* context, const QByteArray& jpeg, const QString& objectName,
                 std::function<void(bool ok)> done) {
    auto finish = onMain(context, std::move(done));
    svc::ObjectStorageClient::sharedClient().putData(
        jpeg, QStringLiteral("image/jpeg"), ObjectStorageSignature::Bucket, objectName,
        [finish] { finish(true); }, [finish](const ns::HttpError&) { finish(false); });
}

void uploadVideo(QObject* context, const QString& path, const QString& objectName,
                 std::function<void(int percent)> progress, std::function<void(bool ok)> done,
                 bool deleteAfter) {
    auto finish = onMain(context, std::move(done), deleteAfter ? path : QString());
    QPointer<QObject> guard(context);
    // The store names the content type "mp4": the signature covers it as the server expects.
    svc::ObjectStorageClient::sharedClient().putFile(
        path, QStringLiteral("mp4"), ObjectStorageSignature::Bucket, objectName,
        [guard, progress](qint64 sent, qint64 total) {
            const int percent = total > 0 ? int(sent * 100 / total) : 0;
            ns::Dispatch::main([guard, progress, percent] {
                if (guard)
                    progress(percent);
            });
        },
        [finish] { finish(true); }, [finish](const ns::HttpError&) { finish(false); });
}

} // namespace StoreUpload
