#include "platform/ui/Image.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "platform/ui/Font.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace ui {

namespace {

QHash<QString, Image>& namedCache() {
    static QHash<QString, Image> cache;
    return cache;
}

// Names asked for that no resource answered: each is logged once while the cache lasts.
QSet<QString>& missingNamed() {
    static QSet<QString> names;
    return names;
}

// A resource picture. One named ".png" is read as PNG first: left to guess, the reader would load
// and ask every image format plugin (and the JPEG library) on the first picture of the start.
QImage readResource(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        QImage pixels = reader.read();
        if (!pixels.isNull())
            return pixels;
    }
    return QImage(path);
}

QString resourceFile(const QString& relative) {
    const QString path = ns::Bundle::resourcePath() + QLatin1Char('/') + relative;
    return QFileInfo(path).isFile() ? path : QString();
}

// The pixel size a PNG file's header gives, or an empty size when the file starts otherwise.
QSize pngHeaderSize(const QString& path) {
    QFile file(path);
    // Unbuffered: a buffered read would fill (and first allocate) a buffer of 16 KB for 24 bytes.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    const quint32 width = qFromBigEndian<quint32>(bytes + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes + 20);
    if (width == 0 || height == 0 || width > 0x7fff || height > 0x7fff)
        return {};
    return QSize(int(width), int(height));
}

} // namespace

class Image::Decoding {
public:
    explicit Decoding(QString path) : path_(std::move(path)) {}

    // Decodes the file unless another thread has begun to.
    void run() {
        if (claimed_.exchange(true))
            return;
        QImage pixels = readResource(path_);
        {
            std::lock_guard lock(mutex_);
            pixels_ = std::move(pixels);
            done_ = true;
        }
        decoded_.notify_all();
    }

    // The decoded pixels: decodes them here when no worker has begun, else waits for it.
    QImage pixels() {
        run();
        std::unique_lock lock(mutex_);
        decoded_.wait(lock, [this] { return done_; });
        return pixels_;
    }

private:
    const QString path_;
    std::atomic<bool> claimed_{false};
    std::mutex mutex_;
    std::condition_variable decoded_;
    bool done_ = false;
    QImage pixels_;
};

namespace {

// The pictures kept for the main thread while the start's font reading goes on.
std::vector<std::shared_ptr<Image::Decoding>>& keptDecodings() {
    static std::vector<std::shared_ptr<Image::Decoding>> kept;
    return kept;
}

void decodeOnWorker(std::shared_ptr<Image::Decoding> decoding) {
    // Behind the requests a screen's building sends, but ahead of them until a start's first
    // frame, which paints it: the first paint decodes the picture itself when the worker has not
    // come to it.
    ns::Dispatch::serialWhenFree([decoding = std::move(decoding)] { decoding->run(); });
}

void decodeKeptPicturesOnWorker() {
    for (auto& decoding : std::exchange(keptDecodings(), {}))
        decodeOnWorker(std::move(decoding));
}

} // namespace

Image Image::decodedInBackground(const QString& path, double scale) {
    const QSize pixelSize = pngHeaderSize(path);
    if (pixelSize.isEmpty())
        return {};
    Image image;
    image.decoding_ = std::make_shared<Decoding>(path);
    image.pixelSize_ = pixelSize;
    image.scale_ = scale > 0 ? scale : 1;
    // While the start's first screen is made and the font configuration is still being read,
    // the main thread will soon have nothing to do but wait for that reading: the picture is kept
    // for it to decode then (decodeKeptPictures), rather than given to a worker that would compete
    // with the reading for the cores. Whatever is still kept at the first frame goes to the worker.
    if (ns::FirstFrame::isHeld() && !Font::isSystemConfigurationRead()) {
        if (keptDecodings().empty())
            ns::FirstFrame::afterShown([] { decodeKeptPicturesOnWorker(); });
        keptDecodings().push_back(image.decoding_);
        return image;
    }
    decodeOnWorker(image.decoding_);
    return image;
}

void Image::decodeKeptPictures() {
    auto& kept = keptDecodings();
    while (!kept.empty() && !Font::isSystemConfigurationRead()) {
        const std::shared_ptr<Decoding> decoding = kept.front();
        kept.erase(kept.begin());
        decoding->run();
    }
    decodeKeptPicturesOnWorker();
}

Image Image::loadNamed(const QString& name) {
    QString base = name;
    if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        base.chop(4);
    if (base.endsWith(QLatin1String("@2x")))
        base.chop(3);
    struct Candidate {
        QString file;
        double scale;
    };
    const Candidate candidates[] = {{base + QStringLiteral("@2x.png"), 2.0},
                                    {base + QStringLiteral("@3x.png"), 3.0},
                                    {base + QStringLiteral(".png"), 1.0},
                                    {name, name.contains(QLatin1String("@2x")) ? 2.0 : 1.0}};
    for (const auto& c : candidates) {
        const QString path = resourceFile(c.file);
        if (path.isEmpty())
            continue;
        // With the application running, a PNG decodes while the screen that named it is built.
        if (QCoreApplication::instance() && path.endsWith(QLatin1String(".png"))) {
            Image image = decodedInBackground(path, c.scale);
            if (!image.isNull())
                return image;
        }
        QImage pixels = readResource(path);
        if (!pixels.isNull())
            return Image(std::move(pixels), c.scale);
    }
    return {};
}

Image::Image(QImage pixels, double scale)
    : pixels_(std::move(pixels)), scale_(scale > 0 ? scale : 1) {}

Image Image::imageNamed(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('/')))
        return {};
    auto& cache = namedCache();
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    Image image = loadNamed(name);
    if (!image.isNull()) {
        cache.insert(name, image);
    } else if (!missingNamed().contains(name)) {
        missingNamed().insert(name);
        qWarning("no resource picture named \"%s\"", qUtf8Printable(name));
    }
    return image;
}

Image Image::imageWithContentsOfFile(const QString& path) {
    QImage pixels(path);
    if (pixels.isNull())
        return {};
    return Image(std::move(pixels),
                 QFileInfo(path).completeBaseName().endsWith(QLatin1String("@2x")) ? 2.0 : 1.0);
}

Image Image::photoWithContentsOfFile(const QString& path, int widthWhenTooLarge) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // Four bytes a pixel, as the reader counts a decoded picture against its limit.
    if (stored.isValid() && limitBytes > 0 && widthWhenTooLarge > 0 &&
        qint64(stored.width()) * stored.height() * 4 > limitBytes) {
        // The scaled size is of the picture as stored; the upright width may be its height.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const double uprightWidth = turned ? stored.height() : stored.width();
        const double factor = std::min(1.0, widthWhenTooLarge / uprightWidth);
        reader.setScaledSize(QSize(std::max(1, qRound(stored.width() * factor)),
                                   std::max(1, qRound(stored.height() * factor))));
    }
    QImage pixels = reader.read();
    if (pixels.isNull())
        return {};
    return Image(std::move(pixels), 1.0);
}

Image Image::imageWithData(const QByteArray& data, double scale) {
    QImage pixels;
    if (!pixels.loadFromData(data))
        return {};
    return Image(std::move(pixels), scale);
}

void Image::clearNamedCache() {
    namedCache().clear();
    missingNamed().clear();
}

const QImage& Image::toQImage() const {
    if (decoding_) {
        pixels_ = decoding_->pixels();
        decoding_.reset();
    }
    return pixels_;
}

Size Image::size() const {
    const QSize pixels = decoding_ ? pixelSize_ : pixels_.size();
    return {pixels.width() / scale_, pixels.height() / scale_};
}

QByteArray Image::jpegData(double compressionQuality) const {
    if (isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const int quality = qBound(0, qRound(compressionQuality * 100), 100);
    // JPEG has no alpha: transparent parts become white, as a photo would show them.
    QImage opaque(toQImage().size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, toQImage());
    }
    opaque.save(&buffer, "JPEG", quality);
    return bytes;
}

QByteArray Image::pngData() const {
    if (isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    toQImage().save(&buffer, "PNG");
    return bytes;
}

} // namespace ui
