#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace svc {

// Video work through the installed ffmpeg tools, run as programs with an argument list (no
// shell), never reading stdin, on local files only: the input must be an existing file and may
// not reach any other protocol (a playlist naming a web address is refused). Each blocking call
// waits for the tool at most its time limit and then kills it.
class MediaTools {
public:
    // The duration in seconds; nothing when the file is missing or no video the tools can read.
    static std::optional<double> durationSeconds(const QString& path);
    // The first frame, upright, as PNG bytes; empty when it cannot be read.
    static QByteArray firstFramePng(const QString& path);

    // What probeInBackground read of a movie.
    struct MovieProbe {
        std::optional<double> seconds; // nothing: no video the tools can read
        QByteArray firstFramePng;      // empty when it cannot be read
    };
    // Reads the duration and the first frame on a worker thread (the tools may take seconds);
    // `done` runs later on the main thread. When `context` is destroyed first, `done` does not run.
    static void probeInBackground(const QString& path, QObject* context,
                                  std::function<void(MovieProbe)> done);

    // The video as MP4 (H.264 and AAC, the index first for playing while downloading) at most
    // `maxWidth` x `maxHeight` with its aspect kept, written to `output` (replaced when there).
    // False when the input cannot be read, the tool fails or takes longer than `timeLimitMs`;
    // no partial output is left then.
    static bool exportMp4(const QString& input, const QString& output, int maxWidth = 640,
                          int maxHeight = 480, int timeLimitMs = 120000);
    // The same on a worker thread; `done` runs later on the main thread with the outcome. When
    // `context` is destroyed first, `done` does not run and the exported file is deleted.
    static void exportMp4InBackground(const QString& input, const QString& output, QObject* context,
                                      std::function<void(bool ok)> done, int maxWidth = 640,
                                      int maxHeight = 480);
};

} // namespace svc
