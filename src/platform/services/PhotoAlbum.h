#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace svc {

// The saved-photos album: the "Pictures" folder of the data root. Each saved picture gets a name
// of its own made from the time of saving and a counter; no caller text ever becomes part of a
// path. Safe to call from any thread.
class PhotoAlbum {
public:
    static QString albumDirectory();
    // Writes the image as a PNG; the new file's path, or nothing when it could not be written
    // (a null image, a folder that cannot be made or written).
    static std::optional<QString> saveImage(const QImage& image);
};

} // namespace svc
