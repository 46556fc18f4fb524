#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

// Uploads of a screen's photo or video into the application's bucket ("korvane"). The storage
// client works on its own threads; every callback here runs on the main thread, and only while
// `context` exists (the upload itself goes on). The shared storage client must have been set up
// (getAliOSS) before.
namespace StoreUpload {

// The JPEG as "image/jpeg" under `objectName`; `done` with whether the store took it.
void uploadPhoto(QObject* context, const QByteArray& jpeg, const QString& objectName,
                 std::function<void(bool ok)> done);

// The local MP4 file in parts as "mp4" (resumable), `progress` with the whole percent confirmed
// so far, then `done`. With `deleteAfter` the file is deleted once the upload has ended, whatever
// its outcome and whether or not `context` still exists.
void uploadVideo(QObject* context, const QString& path, const QString& objectName,
                 std::function<void(int percent)> progress, std::function<void(bool ok)> done,
                 bool deleteAfter);

} // namespace StoreUpload
