#include "support/TestMedia.h"

#include <QProcess>
#include <QStandardPaths>

namespace support {

bool makeVideo(const QString& path, double seconds, QSize size, const QString& color) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return false;
    QProcess make;
    make.setStandardInputFile(QProcess::nullDevice());
    make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("color=c=%1:s=%2x%3:r=10:d=%4")
                            .arg(color)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(seconds),
                        QStringLiteral("-c:v"), QStringLiteral("mpeg4"), path});
    return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0;
}

} // namespace support
