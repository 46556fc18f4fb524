#pragma once

#include "platform/ui/Image.h"

#include <QString>
#include <memory>
#include <vector>

namespace svc {

// The member's photo album, where camera shots and the invitation code are kept. Main thread
// only.
class PhotoAlbum {
public:
    virtual ~PhotoAlbum() = default;

    // The installed album: the data root's pictures folder until another is installed.
    static PhotoAlbum& shared();
    static void install(std::shared_ptr<PhotoAlbum> album);
    // The folder of the album installed by default: "Pictures" under the data root.
    static QString albumDirectory();

    // Keeps the picture; false when it could not be written.
    virtual bool saveImage(const ui::Image& image) = 0;
};

// The data root's "Pictures" folder, one PNG per picture. Each saved picture gets a name of its
// own made from the time of saving and a counter; no caller text ever becomes part of a path.
class FolderPhotoAlbum : public PhotoAlbum {
public:
    bool saveImage(const ui::Image& image) override;
};

// The tests' album: keeps what it was given.
class ScriptedPhotoAlbum : public PhotoAlbum {
public:
    bool saveImage(const ui::Image& image) override {
        saved.push_back(image);
        return true;
    }
    std::vector<ui::Image> saved;
};

} // namespace svc
