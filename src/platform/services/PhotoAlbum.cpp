/*
 * Makes the folder album the process-wide default through a service slot. The folder album writes
 * each picture as a new PNG under the sandbox home's Pictures folder.
 */
#include "platform/services/PhotoAlbum.h"

#include "platform/foundation/Sandbox.h"
#include "platform/services/ServiceSlot.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace svc {

using AlbumSlot = ServiceSlot<PhotoAlbum, FolderPhotoAlbum>;

PhotoAlbum& PhotoAlbum::shared() {
    return AlbumSlot::shared();
}

void PhotoAlbum::install(std::shared_ptr<PhotoAlbum> album) {
    AlbumSlot::install(std::move(album));
}

QString PhotoAlbum::albumDirectory() {
    return ns::Sandbox::homeDirectory() + QStringLiteral("/Pictures");
}

bool FolderPhotoAlbum::saveImage(const ui::Image& image) {
    if (image.isNull())
        return false;
    const QString folder = albumDirectory();
    if (!ns::Sandbox::ensureDirectory(folder))
        return false;
    // Two saves in the same millisecond must not pick the same name.
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path;
    // A counter is added only when a name is taken. The first try is IMG-<stamp>.png, then
    // IMG-<stamp>-1.png, then -2, until a free name turns up.
    for (int n = 0;; ++n) {
        path = folder + QStringLiteral("/IMG-") + stamp +
               (n ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".png");
        if (!QFile::exists(path))
            break;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // encode leaves no half-written picture.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.toQImage().save(&file, "PNG") && file.commit();
}

} // namespace svc
