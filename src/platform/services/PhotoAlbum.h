#pragma once

#include "platform/ui/Image.h"

#include <QString>
#include <memory>
#include <vector>

namespace svc {

// The member's photo album, where camera shots are kept. Main thread only.
class PhotoAlbum {
public:
    virtual ~PhotoAlbum() = default;

    // The installed album: a folder of the member's pictures until another is installed.
    static PhotoAlbum& shared();
    static void install(std::shared_ptr<PhotoAlbum> album);

    // Keeps the picture; false when it could not be written.
    virtual bool saveImage(const ui::Image& image) = 0;
};

// The pictures folder's "Pollmint" folder, one JPEG per picture.
class FolderPhotoAlbum : public PhotoAlbum {
public:
    bool saveImage(const ui::Image& image) override;
    static QString folder();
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
