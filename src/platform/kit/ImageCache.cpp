/*
 * Caches images at two levels, keyed by the URL's fully encoded text: a memory QCache bounded by
 * pixel bytes, and a disk folder of files named by the key's MD5. imageWithUrl answers from memory
 * when it can. Otherwise it queues the waiter under the key, and only the first waiter starts a
 * disk read on a global queue. A miss there falls back to an HTTP download, which is decoded,
 * written and trimmed off the main thread. finish then fills memory and serves every queued waiter
 * on the main thread. A per-key removal counter, read when a lookup begins, keeps a picture
 * removed meanwhile from being stored again.
 */
#include "platform/kit/ImageCache.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/ImageView.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariant>
#include <atomic>

namespace kit {

namespace {

// Both limits count bytes: 64 MiB on disk and 32 MiB of decoded pixels in memory.
constexpr qint64 kDefaultDiskCapacity = 64ll * 1024 * 1024;
constexpr qint64 kDefaultMemoryCapacity = 32ll * 1024 * 1024;
constexpr int kDownloadTimeoutMs = 60000;
const char* const kUrlProperty = "kit.imageURL";

// The limit is atomic so the background writer can read it while holding only the disk mutex.
std::atomic<qint64>& diskCapacityValue() {
    static std::atomic<qint64> value{kDefaultDiskCapacity};
    return value;
}

QString keyFor(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

// The cost is the decoded size, at least 1: a 100×100 image at 4 bytes a pixel costs 40 000.
qint64 memoryCost(const ui::Image& image) {
    return std::max<qint64>(1, image.toQImage().sizeInBytes());
}

// Empty or undecodable data gives a null image, which callers treat as a miss.
ui::Image decode(const QByteArray& data) {
    QImage pixels;
    if (data.isEmpty() || !pixels.loadFromData(data))
        return {};
    return ui::Image(std::move(pixels));
}

// Removes the oldest files until the folder holds no more than `capacity` bytes.
void trimFolder(const QString& path, qint64 capacity) {
    QDir dir(path);
    // QDir::Time sorts newest first, so Reversed puts the oldest first.
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    // With capacity 100 and files of 60, 50 and 40 bytes, oldest first, the total is 150. Removing
    // the 60 leaves 90 and stops the loop. A file that cannot be removed still counts, and
    // trimming moves on to the next.
    for (const QFileInfo& file : files) {
        if (total <= capacity)
            break;
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
}

} // namespace

ImageCache& ImageCache::shared() {
    static ImageCache cache;
    return cache;
}

// hasContext is kept because a null QPointer cannot tell a context never given, which is always
// served, from one since destroyed.
void ImageCache::Waiter::deliver(const ui::Image& image) const {
    // A waiter that gave a context is served only while the context lives.
    if (completion && (!hasContext || context))
        completion(image);
}

ImageCache::ImageCache() {
    memory_.setMaxCost(kDefaultMemoryCapacity);
}

QString ImageCache::diskCachePath() {
    return ns::Sandbox::cachesDirectory() + QStringLiteral("/ImageCache");
}

QString ImageCache::diskCacheFile(const QUrl& url) {
    // The hex digest maps any URL to a flat 32-character file name.
    const QByteArray digest =
        QCryptographicHash::hash(keyFor(url).toUtf8(), QCryptographicHash::Md5).toHex();
    return diskCachePath() + QLatin1Char('/') + QString::fromLatin1(digest);
}

qint64 ImageCache::diskCapacity() const {
    return diskCapacityValue().load();
}

// Negative limits become 0. A disk capacity of 0 lets each trim remove every file, including the
// one just written.
void ImageCache::setDiskCapacity(qint64 bytes) {
    diskCapacityValue().store(std::max<qint64>(0, bytes));
}

qint64 ImageCache::memoryCapacity() const {
    return memory_.maxCost();
}

void ImageCache::setMemoryCapacity(qint64 bytes) {
    memory_.setMaxCost(std::max<qint64>(0, bytes));
}

qint64 ImageCache::diskUsage() {
    qint64 total = 0;
    for (const QFileInfo& file :
         QDir(diskCachePath()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        total += file.size();
    return total;
}

void ImageCache::clearMemory() {
    memory_.clear();
}

// Bumping the counter under the disk mutex means lookups begun earlier see a different count. They
// then neither write the file back nor keep the image in memory, though their waiters are still
// answered.
void ImageCache::removeImage(const QUrl& url) {
    const QString key = keyFor(url);
    memory_.remove(key);
    QMutexLocker lock(&diskMutex_);
    ++removals_[key];
    QFile::remove(diskCacheFile(url));
}

quint64 ImageCache::removalsOf(const QString& key) const {
    QMutexLocker lock(&diskMutex_);
    return removals_.value(key);
}

ui::Image ImageCache::imageFromMemory(const QUrl& url) const {
    if (const ui::Image* image = memory_.object(keyFor(url)))
        return *image;
    return {};
}

void ImageCache::remember(const QString& key, const ui::Image& image) {
    if (!image.isNull())
        memory_.insert(key, new ui::Image(image), memoryCost(image));
}

void ImageCache::imageWithUrl(const QUrl& url, QObject* context, Completion completion) {
    const QString key = keyFor(url);
    Waiter waiter{QPointer<QObject>(context), context != nullptr, std::move(completion)};
    // An invalid or empty URL is answered with a null image through a queued call.
    if (!url.isValid() || url.isEmpty()) {
        ns::Dispatch::main([waiter] { waiter.deliver({}); });
        return;
    }
    // Even a memory hit is answered through a queued call, so a completion never runs before
    // imageWithUrl returns.
    if (const ui::Image* image = memory_.object(key)) {
        const ui::Image found = *image;
        ns::Dispatch::main([waiter, found] { waiter.deliver(found); });
        return;
    }
    // Later requests for the same key join this list, and the single lookup's finish serves them
    // all.
    auto& list = waiting_[key];
    list.push_back(std::move(waiter));
    if (list.size() > 1)
        return; // a lookup of this address is under way

    const QString file = diskCacheFile(url);
    // This count travels with the lookup; the disk writer and finish compare the live counter
    // against it.
    const quint64 removals = removalsOf(key);
    ns::Dispatch::global([this, url, key, file, removals] {
        ui::Image image;
        {
            // The disk mutex serialises this read with the writes, trims and removals in the
            // folder.
            QMutexLocker lock(&diskMutex_);
            QFile in(file);
            if (in.open(QIODevice::ReadOnly)) {
                image = decode(in.readAll());
                in.close();
                // Recently used pictures are the last to be trimmed.
                if (!image.isNull())
                    in.setFileTime(QDateTime::currentDateTimeUtc(),
                                   QFileDevice::FileModificationTime);
            }
        }
        // A missing or undecodable file falls through to the network. The captured this stays
        // valid because the cache is the function-local static from shared().
        ns::Dispatch::main([this, url, key, image, removals] {
            if (image.isNull())
                download(url, removals);
            else
                finish(key, image, removals);
        });
    });
}

void ImageCache::download(const QUrl& url, quint64 removals) {
    ns::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutMs = kDownloadTimeoutMs;
    const QString key = keyFor(url);
    const QString file = diskCacheFile(url);
    ns::HttpClient::send(request, [this, key, file, removals](const ns::HttpResponse& response) {
        // On an error or a status other than 200, every waiter gets a null image and nothing is
        // stored. finish clears the list, so a later request tries again.
        if (response.error || response.status != 200) {
            finish(key, {}, removals);
            return;
        }
        const QByteArray data = response.body;
        // Decoding and writing run off the main thread; the downloaded bytes are written as they
        // came, not re-encoded.
        ns::Dispatch::global([this, key, file, data, removals] {
            const ui::Image image = decode(data);
            if (!image.isNull()) {
                QMutexLocker lock(&diskMutex_);
                // A picture removed since its lookup began is not written back.
                if (removals_.value(key) == removals) {
                    const QString folder = QFileInfo(file).absolutePath();
                    ns::Sandbox::ensureDirectory(folder);
                    QSaveFile out(file);
                    // QSaveFile writes to a temporary file and replaces the target only on commit;
                    // after a short write it is not committed, and the temporary file is
                    // discarded.
                    if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size())
                        out.commit();
                    // A trim after each write keeps the folder within the limit; the new file has
                    // the newest time, so it is trimmed last.
                    trimFolder(folder, diskCapacityValue().load());
                }
            }
            ns::Dispatch::main([this, key, image, removals] { finish(key, image, removals); });
        });
    });
}

void ImageCache::finish(const QString& key, const ui::Image& image, quint64 removals) {
    // Memory keeps the image only if the key has not been removed since the lookup began; remember
    // skips null images.
    if (removalsOf(key) == removals)
        remember(key, image);
    // take empties the key's list, so a request that arrives after this starts a fresh lookup.
    const std::vector<Waiter> waiters = waiting_.take(key);
    for (const Waiter& waiter : waiters)
        waiter.deliver(image);
}

void setImageWithURL(ui::ImageView* view, const QUrl& url, const ui::Image& placeholder) {
    if (!view)
        return;
    // The URL is stored on the view first. An answer for an earlier URL to a reused view then
    // fails the check in the completion and is dropped.
    view->setProperty(kUrlProperty, url);
    const ui::Image cached =
        url.isEmpty() ? ui::Image() : ImageCache::shared().imageFromMemory(url);
    if (!cached.isNull()) {
        view->setImage(cached);
        return;
    }
    view->setImage(placeholder);
    if (url.isEmpty())
        return;
    QPointer<ui::ImageView> guard(view);
    // The view is the waiter's context, so nothing is delivered once it is destroyed; guard
    // repeats that check inside the completion.
    ImageCache::shared().imageWithUrl(url, view, [guard, url](const ui::Image& image) {
        if (guard && !image.isNull() && imageURL(guard) == url)
            guard->setImage(image);
    });
}

// A null view gives an empty URL.
QUrl imageURL(const ui::ImageView* view) {
    return view ? view->property(kUrlProperty).toUrl() : QUrl();
}

} // namespace kit
