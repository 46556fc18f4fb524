/*
 * Turns a picked photo or video into a stored object and passes its name on to the submission.
 * start sends a non-null image to uploadPhoto. For a local movie it first reads the length, and
 * uploadVideo then exports and uploads it. Each asynchronous callback carries copies of the owner,
 * ids and Steps. Every branch ends in steps.stopped or steps.submit, except a pick that is neither
 * a usable image nor a local movie, which ends silently.
 */
#include "home/ActivityTaskUpload.h"

#include "common/screens/StoreUpload.h"
#include "common/widgets/UIImageExtension.h"
#include "net/MyMD5.h"
#include "platform/services/PhotoAlbum.h"

#include <QFileInfo>

QString ActivityTaskUpload::objectName(const QString& aid, const QString& tid,
                                       const QString& fileName) {
    // With aid "7", tid "12" and "a.jpg" this gives "activity/7/12/a.jpg"; the multi-argument arg
    // fills %1 to %3 in one pass, so a "%1" inside a value is left as it is.
    return QStringLiteral("activity/%1/%2/%3").arg(aid, tid, fileName);
}

void ActivityTaskUpload::start(const PMHttpTool::Owner& owner, const kit::PickedMedia& picked,
                               bool fromCamera, const QString& aid, const QString& tid,
                               Steps steps) {
    // A null image falls through to the movie test and, not being a movie, ends the chain with no
    // step told.
    if (picked.mediaType == kit::MediaType::Image && !picked.originalImage.isNull()) {
        uploadPhoto(owner, picked.originalImage, fromCamera, aid, tid, std::move(steps));
        return;
    }
    // A remote URL or any other media type ends here silently, before uploading is told.
    if (picked.mediaType != kit::MediaType::Movie || !picked.mediaURL.isLocalFile())
        return;
    const QString movie = picked.mediaURL.toLocalFile();
    // Reading the length may take seconds (the media tools load first): the member sees the
    // upload under way from the pick.
    steps.uploading();
    StoreUpload::readVideo(
        owner, picked.mediaURL,
        [owner, movie, aid, tid, steps](std::optional<double> seconds, const ui::Image&) {
            // The length test is strict: exactly 30 seconds is uploaded, while 30.4 stops as
            // VideoTooLong.
            if (!seconds)
                steps.stopped(Stopped::VideoUnreadable);
            else if (*seconds > LongestVideoSeconds)
                steps.stopped(Stopped::VideoTooLong);
            else
                uploadVideo(owner, movie, aid, tid, steps);
        });
}

void ActivityTaskUpload::uploadPhoto(const PMHttpTool::Owner& owner, const ui::Image& picked,
                                     bool fromCamera, const QString& aid, const QString& tid,
                                     Steps steps) {
    // The factor brings the width to PhotoWidth: a 4032-wide photo gets 1024 / 4032 ≈ 0.254, a
    // 512-wide one gets 2.0.
    const ui::Image scaled = UIImageExtension::scaleImage(picked, PhotoWidth / picked.size().width);
    steps.uploading();
    if (fromCamera)
        svc::PhotoAlbum::shared().saveImage(scaled);
    const QString name =
        objectName(aid, tid, MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("jpg")));
    StoreUpload::uploadPhoto(owner, scaled.jpegData(PhotoJpegQuality), name,
                             [owner, tid, name, steps](bool stored, const ns::HttpError&) {
                                 if (stored)
                                     steps.submit(owner, tid, name);
                                 else
                                     steps.stopped(Stopped::UploadFailed);
                             });
}

void ActivityTaskUpload::uploadVideo(const PMHttpTool::Owner& owner, const QString& movie,
                                     const QString& aid, const QString& tid, Steps steps) {
    // Checked again because the length was read asynchronously, and the file may have gone in
    // between.
    if (!QFileInfo(movie).isFile()) {
        steps.stopped(Stopped::VideoGone);
        return;
    }
    StoreUpload::exportVideo(
        owner, movie,
        [owner, aid, tid, steps](const QString& fileName, const QString& path, bool exported) {
            if (!exported) {
                steps.stopped(Stopped::UploadFailed);
                return;
            }
            const QString name = objectName(aid, tid, fileName);
            StoreUpload::uploadVideo(
                owner, path, name, steps.progress,
                [owner, tid, name, steps](bool stored, const ns::HttpError&) {
                    if (stored)
                        steps.submit(owner, tid, name);
                    else
                        steps.stopped(Stopped::UploadFailed);
                },
                true);
        });
}
