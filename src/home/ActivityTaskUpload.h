#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

// The uploads of a task's photo or video to the object store ("korvane"), under the object name
// of the activity and task they were started for. The storage client works on its own threads;
// every callback here runs on the main thread, and only while `context` exists (the upload
// itself goes on). The shared storage client must have been set up (getAliOSS) before.
namespace ActivityTaskUpload {

// "activity/<activity id>/<task id>/<file name>".
QString objectName(const QString& aid, const QString& tid, const QString& fileName);

// The JPEG as "image/jpeg"; `done` with whether the store took it.
void uploadPhoto(QObject* context, const QByteArray& jpeg, const QString& objectName,
                 std::function<void(bool ok)> done);

// The local MP4 file in parts as "mp4", `progress` with the whole percent confirmed so far,
// then `done`. The file is deleted once the upload has ended, whatever its outcome and whether
// or not `context` still exists.
void uploadVideo(QObject* context, const QString& path, const QString& objectName,
                 std::function<void(int percent)> progress, std::function<void(bool ok)> done);

} // namespace ActivityTaskUpload
