#include "platform/services/PhotoAlbum.h"

#include "platform/foundation/Sandbox.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QSaveFile>

namespace svc {

QString PhotoAlbum::albumDirectory() {
    return ns::Sandbox::homeDirectory() + QStringLiteral("/Pictures");
}

std::optional<QString> PhotoAlbum::saveImage(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    const QString folder = albumDirectory();
    if (!ns::Sandbox::ensureDirectory(folder))
        return std::nullopt;

    // Two saves in the same millisecond (or from two threads) must not pick the same name.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path;
    for (int n = 0;; ++n) {
        path = folder + QStringLiteral("/IMG-") + stamp +
               (n ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".png");
        if (!QFile::exists(path))
            break;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return std::nullopt;
    return path;
}

} // namespace svc
