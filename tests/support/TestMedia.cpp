/*
 * Makes media files for tests: a short video written by an ffmpeg child process, and a photo album
 * reset to hold two solid-colour pictures.
 */
#include "support/TestMedia.h"

#include "platform/services/PhotoAlbum.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace support {

bool makeVideo(const QString& path, double seconds, QSize size, const QString& color) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return false;
    QProcess make;
    // With stdin set to the null device, ffmpeg cannot wait for input.
    make.setStandardInputFile(QProcess::nullDevice());
    // With the defaults and 2 seconds, the source reads color=c=red:s=64x48:r=10:d=2, which is 20
    // frames at 10 per second. -y overwrites an existing file.
    make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("color=c=%1:s=%2x%3:r=10:d=%4")
                            .arg(color)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(seconds),
                        QStringLiteral("-c:v"), QStringLiteral("mpeg4"), path});
    // Succeeds only if ffmpeg finishes within 60 s, exits normally and returns code 0.
    return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0;
}

void fillAlbum() {
    const QString album = svc::PhotoAlbum::albumDirectory();
    QDir(album).removeRecursively();
    QDir().mkpath(album);
    const std::pair<const char*, QColor> pictures[] = {{"sea.jpg", QColor(30, 90, 200)},
                                                       {"field.jpg", QColor(40, 160, 60)}};
    for (const auto& [name, color] : pictures) {
        QImage pixels(120, 90, QImage::Format_RGB32);
        pixels.fill(color);
        // QImage picks the JPEG format from the .jpg suffix.
        pixels.save(QDir(album).filePath(QString::fromLatin1(name)));
    }
}

} // namespace support
