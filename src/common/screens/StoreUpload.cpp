/*
 * Carries media into the object store and prepares videos for it. Every upload first calls
 * getAliOSS to set up the shared storage client, then hands data or a file to
 * svc::ObjectStorageClient. onMain funnels the client's callbacks through PMHttpTool::offRoad and
 * onto the main thread. Video progress is checked against a QPointer to the owner's lifetime
 * object. Export and probing run in svc::MediaTools in the background, and durations are floored
 * to whole seconds.
 */
#include "common/screens/StoreUpload.h"

#include "net/MyMD5.h"
#include "net/ObjectStorageSignature.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/services/MediaTools.h"
#include "platform/services/ObjectStorageClient.h"
#include "platform/ui/Image.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <cmath>

namespace StoreUpload {

namespace {

// The object whose lifetime the tools' callbacks follow: the owner's context, or the screen
// it holds (kept alive until the outcome by the step itself).
QObject* lifetimeOf(const Owner& owner) {
    // When both are set, the context is preferred over the kept screen.
    return const_cast<QObject*>(owner.context ? owner.context : owner.keep.get());
}

// The store's outcome, handed from the storage client's thread to the main thread.
Done onMain(const Owner& owner, Done done, const QString& deleteAfter = {}) {
    auto outcome = PMHttpTool::offRoad(owner, std::move(done));
    // The returned block may run on the storage client's thread; it only copies its values and
    // posts the real work to main.
    return [outcome, deleteAfter](bool ok, const ns::HttpError& error) {
        ns::Dispatch::main([outcome, deleteAfter, ok, error] {
            // Removal sits outside outcome, so the file goes even when the outcome block itself
            // does nothing.
            if (!deleteAfter.isEmpty())
                QFile::remove(deleteAfter);
            outcome(ok, error);
        });
    };
}

} // namespace

void getAliOSS() {
    ObjectStorageSignature::getAliOSS();
}

void deleteObject(const QString& objectName) {
    getAliOSS();
    // The success and failure blocks are empty, so the delete's result is reported to no one.
    svc::ObjectStorageClient::sharedClient().deleteObject(ObjectStorageSignature::Bucket,
                                                          objectName, {}, {});
}

void uploadPhoto(const Owner& owner, const QByteArray& jpeg, const QString& objectName, Done done) {
    // finish is built first so each storage callback only needs a copy of it; success passes a
    // default HttpError.
    auto finish = onMain(owner, std::move(done));
    getAliOSS();
    svc::ObjectStorageClient::sharedClient().putData(
        jpeg, QStringLiteral("image/jpeg"), ObjectStorageSignature::Bucket, objectName,
        [finish] { finish(true, {}); },
        [finish](const ns::HttpError& error) { finish(false, error); });
}

void uploadVideo(const Owner& owner, const QString& path, const QString& objectName,
                 std::function<void(int percent)> progress, Done done, bool deleteAfter) {
    // An empty path turns the removal in onMain off, since onMain only deletes a non-empty name.
    auto finish = onMain(owner, std::move(done), deleteAfter ? path : QString());
    // Progress posted after the owner is destroyed is dropped through this QPointer; the done path
    // relies on offRoad instead.
    QPointer<QObject> alive(lifetimeOf(owner));
    getAliOSS();
    // The store names the content type "mp4": the signature covers it as the server expects.
    svc::ObjectStorageClient::sharedClient().putFile(
        path, QStringLiteral("mp4"), ObjectStorageSignature::Bucket, objectName,
        [alive, progress](qint64 sent, qint64 total) {
            // Whole percent by integer division, e.g. 512 of 2048 bytes gives 25; a total of 0 or
            // less reports 0 rather than dividing by it.
            const int percent = total > 0 ? int(sent * 100 / total) : 0;
            ns::Dispatch::main([alive, progress, percent] {
                if (alive && progress)
                    progress(percent);
            });
        },
        [finish] { finish(true, {}); },
        [finish](const ns::HttpError& error) { finish(false, error); });
}

void exportVideo(const Owner& owner, const QString& input,
                 std::function<void(const QString& fileName, const QString& path, bool ok)> done) {
    const QString folder = ns::Sandbox::documentsDirectory();
    ns::Sandbox::ensureDirectory(folder);
    // An earlier export may have taken the name: the next free one is used.
    QString name;
    // At least one name is drawn, and another is drawn while a file of that name already exists in
    // the folder, so the loop ends only on a free name.
    do
        name = MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("mp4"));
    while (QFile::exists(QDir(folder).absoluteFilePath(name)));
    const QString output = QDir(folder).absoluteFilePath(name);
    // The block carries both the name and the full path so the caller gets them together with the
    // result.
    svc::MediaTools::exportMp4InBackground(
        input, output, lifetimeOf(owner),
        PMHttpTool::offRoad(
            owner, [done = std::move(done), name, output](bool ok) { done(name, output, ok); }));
}

double getVideoDuration(const QUrl& fileUrl) {
    // Only local file URLs are measured; any other URL gives 0, the same as an unreadable file.
    if (!fileUrl.isLocalFile())
        return 0;
    const auto seconds = svc::MediaTools::durationSeconds(fileUrl.toLocalFile());
    // floor drops the fraction, e.g. 12.9 s gives 12.
    return seconds ? std::floor(*seconds) : 0;
}

void readVideo(const Owner& owner, const QUrl& fileUrl, VideoRead done) {
    auto outcome = PMHttpTool::offRoad(owner, std::move(done));
    // A non-local URL still answers asynchronously on main, with no seconds and an empty image,
    // just as an unreadable file would.
    if (!fileUrl.isLocalFile()) {
        ns::Dispatch::main([outcome] { outcome(std::nullopt, ui::Image()); });
        return;
    }
    svc::MediaTools::probeInBackground(
        fileUrl.toLocalFile(), lifetimeOf(owner), [outcome](svc::MediaTools::MovieProbe probe) {
            std::optional<double> seconds;
            // Missing seconds stay nullopt; the frame is decoded from the probe's PNG bytes at
            // scale 1.0 either way.
            if (probe.seconds)
                seconds = std::floor(*probe.seconds);
            outcome(seconds, ui::Image::imageWithData(probe.firstFramePng, 1.0));
        });
}

} // namespace StoreUpload
