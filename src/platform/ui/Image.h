#pragma once

#include "platform/ui/Geometry.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

namespace ui {

// A picture with a scale: its size in points is its pixel size divided by the scale, so a
// "name@2x.png" of 80 x 80 pixels is a 40 x 40 point image. A value type (the pixels are shared
// on copy); a missing picture is a null image, which views treat as "no image". A named PNG is
// decoded on a worker from the moment it is named (during the start's font reading, by the main
// thread instead: decodeKeptPictures): its size is known at once (from the file's header), and
// the first use of its pixels waits for the decoding, or decodes it there when none has begun.
// imageNamed() is for the main thread; an image is used by one thread at a time.
class Image {
public:
    Image() = default;
    explicit Image(QImage pixels, double scale = 1.0);

    // A named resource of the application: "name@2x.png" (scale 2), else "name.png", else the name
    // as given (for names that carry their own extension, such as "success.png"). Names may name
    // a subfolder of the resources ("Folder.bundle/error.png"); ".." is refused. Loaded once.
    static Image imageNamed(const QString& name);
    static Image imageWithContentsOfFile(const QString& path);
    static Image imageWithData(const QByteArray& data, double scale = 1.0);
    // A photo from a file, upright as its file records (the EXIF orientation), scale 1. One too
    // large to decode whole (over the image reader's allocation limit) is decoded scaled down to
    // `widthWhenTooLarge` pixels wide (upright), never dropped. Null when the file is no picture.
    static Image photoWithContentsOfFile(const QString& path, int widthWhenTooLarge);
    // Forgets the cache of named images (tests point the resources at other folders).
    static void clearNamedCache();

    bool isNull() const { return !decoding_ && pixels_.isNull(); }
    Size size() const;
    double scale() const { return scale_; }
    const QImage& toQImage() const;

    // JPEG data at a quality from 0 (smallest) to 1 (best).
    QByteArray jpegData(double compressionQuality) const;
    QByteArray pngData() const;

    friend bool operator==(const Image& a, const Image& b) {
        return a.scale_ == b.scale_ && a.toQImage() == b.toQImage();
    }

    // The pixels of a file being decoded, shared by the copies of its image.
    class Decoding;

    // The start's first screen names its pictures while the font configuration is read: they are
    // kept for the main thread, which decodes them here while that reading goes on, before it lays
    // out and paints the first frame. Once the reading is done, what is left goes to the worker.
    // Main thread only.
    static void decodeKeptPictures();

private:
    static Image loadNamed(const QString& name);
    // The picture of a PNG file, decoded on a worker (or, during the start's font reading, by the
    // main thread: decodeKeptPictures); null when the file has no PNG header.
    static Image decodedInBackground(const QString& path, double scale);

    mutable QImage pixels_;
    // Set while the pixels are not yet taken from a decoding.
    mutable std::shared_ptr<Decoding> decoding_;
    QSize pixelSize_;
    double scale_ = 1.0;
};

} // namespace ui
