#include "home/ActivityTaskUpload.h"

#include "common/screens/StoreUpload.h"

namespace ActivityTaskUpload {

QString objectName(const QString& aid, const QString& tid, const QString& fileName) {
    return QStringLiteral("activity/%1/%2/%3").arg(aid, tid, fileName);
}

void uploadPhoto(QObject* context, const QByteArray& jpeg, const QString& objectName,
                 std::function<void(bool ok)> done) {
    StoreUpload::uploadPhoto(context, jpeg, objectName, std::move(done));
}

void uploadVideo(QObject* context, const QString& path, const QString& objectName,
                 std::function<void(int percent)> progress, std::function<void(bool ok)> done) {
    StoreUpload::uploadVideo(context, path, objectName, std::move(progress), std::move(done), true);
}

} // namespace ActivityTaskUpload
