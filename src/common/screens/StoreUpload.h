#pragma once

#include "net/PMHttpTool.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace ui {
class Image;
}

// The one road of a photo or a video into the application's bucket ("korvane"), and of the
// video's reading and export before it. Each step sets the shared storage client up itself (the
// signature the server gives, "getCSToken"), and is a step of its owner's chain off the send
// road (PMHttpTool::offRoad): the owner's tap guard stays busy through it and is ended before its
// outcome's block, which hands it on to the next upload or the send that follows; a failed step
// leaves it ended. The storage client and the tools work on their own threads; every outcome
// runs on the main thread, and only while the owner lives (a held owner is kept until then). The
// upload itself goes on when the owner is gone.
namespace StoreUpload {

using Owner = PMHttpTool::Owner;
// How an upload ended: stored, or not with the store's error (an empty one when stored).
using Done = std::function<void(bool stored, const ns::HttpError& error)>;

// Sets the shared storage client up: the static-content host, public-read objects and the
// server's signature, which holds no screen (one that closes during an upload goes at once).
void getAliOSS();

// Deletes the object from the bucket; nothing reports.
void deleteObject(const QString& objectName);

// The JPEG as "image/jpeg" under `objectName`; `done` with whether the store took it.
void uploadPhoto(const Owner& owner, const QByteArray& jpeg, const QString& objectName, Done done);

// The local MP4 file in parts as "mp4" (resumable), `progress` with the whole percent confirmed
// so far (while the owner lives), then `done`. With `deleteAfter` the file is deleted once the
// upload has ended, whatever its outcome and whether or not the owner still exists.
void uploadVideo(const Owner& owner, const QString& path, const QString& objectName,
                 std::function<void(int percent)> progress, Done done, bool deleteAfter);

// The movie as MP4 (640 x 480 at most) in the documents folder under the next free name
// "<HostId>_<yyyyMMddHHmmss>.mp4"; `done` with that name and its path, and whether the export
// was whole.
void exportVideo(const Owner& owner, const QString& input,
                 std::function<void(const QString& fileName, const QString& path, bool ok)> done);

// Whole seconds of the video at the file URL (the fraction dropped); 0 when unreadable.
double getVideoDuration(const QUrl& fileUrl);
// Reads the video at the file URL off the main thread: `done` with its whole seconds and its
// first frame (upright), or with no seconds when the file is no video the tools can read.
using VideoRead = std::function<void(std::optional<double> seconds, const ui::Image& frame)>;
void readVideo(const Owner& owner, const QUrl& fileUrl, VideoRead done);

} // namespace StoreUpload
