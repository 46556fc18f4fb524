#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace svc {

// Video work through the installed ffmpeg tools, run as programs (no shell) on local files only.
// Each call blocks its thread until the tool ends (at most 30 s).
class MediaTools {
public:
    // The duration in seconds; nothing when the file is missing or no video the tools can read.
    static std::optional<double> durationSeconds(const QString& path);
    // The first frame, upright, as PNG bytes; empty when it cannot be read.
    static QByteArray firstFramePng(const QString& path);
};

} // namespace svc
