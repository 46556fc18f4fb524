#include "platform/services/PhotoAlbum.h"

#include "platform/services/ServiceSlot.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace svc {

using AlbumSlot = ServiceSlot<PhotoAlbum, FolderPhotoAlbum>;

PhotoAlbum& PhotoAlbum::shared() {
    return AlbumSlot::shared();
}

void PhotoAlbum::install(std::shared_ptr<PhotoAlbum> album) {
    AlbumSlot::install(std::move(album));
}

QString FolderPhotoAlbum::folder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        .absoluteFilePath(QStringLiteral("Pollmint"));
}

bool FolderPhotoAlbum::saveImage(const ui::Image& image) {
    if (image.isNull() || !QDir().mkpath(folder()))
        return false;
    const QString name =
        QStringLiteral("IMG_%1.jpg")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz")));
    return image.toQImage().save(QDir(folder()).absoluteFilePath(name), "JPEG", 90);
}

} // namespace svc
