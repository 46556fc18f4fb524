#pragma once

#include "net/PMHttpTool.h"
#include "platform/kit/MediaPicker.h"

#include <QString>
#include <functional>

// A task's photo or video, from what the member picked to its submission. A photo is scaled to
// PhotoWidth pixels wide (a camera shot is also kept in the album) and sent as JPEG; a video's
// length is read (at most LongestVideoSeconds) and the video exported to MP4, whose file goes
// once uploaded. The upload road stores it under "activity/<activity id>/<task id>/<file name>"
// and the owner's submission ("doTask") gets the task id and that name: the activity and task
// the chain started for, whatever the member opens meanwhile. Every step goes under the owner's
// guard, which spans the chain: it ends where the chain stops and is handed on to the
// submission. The owner is told each step and shows it.
class ActivityTaskUpload {
public:
    static constexpr double PhotoWidth = 1024;
    static constexpr double PhotoJpegQuality = 0.5;
    static constexpr double LongestVideoSeconds = 30;

    // Why the chain stopped without a submission.
    enum class Stopped {
        UploadFailed,    // the export or the upload failed
        VideoTooLong,    // longer than LongestVideoSeconds
        VideoUnreadable, // no video the tools can read
        VideoGone,       // the picked file went before its export
    };
    struct Steps {
        // The member's media is taken: from the pick of a video, the photo's upload
        std::function<void()> uploading;
        std::function<void(int percent)> progress; // of a video's upload
        std::function<void(Stopped)> stopped;
        // The stored media to submit, under `owner` (the same guard, handed on).
        std::function<void(const PMHttpTool::Owner& owner, const QString& taskId,
                           const QString& objectName)>
            submit;
    };

    // "activity/<activity id>/<task id>/<file name>".
    static QString objectName(const QString& aid, const QString& tid, const QString& fileName);

    static void start(const PMHttpTool::Owner& owner, const kit::PickedMedia& picked,
                      bool fromCamera, const QString& aid, const QString& tid, Steps steps);

private:
    static void uploadPhoto(const PMHttpTool::Owner& owner, const ui::Image& picked,
                            bool fromCamera, const QString& aid, const QString& tid, Steps steps);
    static void uploadVideo(const PMHttpTool::Owner& owner, const QString& movie,
                            const QString& aid, const QString& tid, Steps steps);
};
