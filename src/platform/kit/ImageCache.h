#pragma once

#include "platform/ui/Image.h"

#include <QCache>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace ui {
class ImageView;
}

namespace kit {

// Pictures from the network, kept in memory and in a bounded folder under Library/Caches.
//
// A lookup answers from memory at once when it can; otherwise the disk is read on a worker
// thread and, when the picture is not there either, it is downloaded (one download per address,
// however many ask). Decoding and disk writes run on worker threads; every completion runs later
// on the main thread, never inside the call, and is dropped when its context is gone. The disk
// folder is trimmed, oldest files first, whenever a write takes it over its capacity.
class ImageCache {
public:
    // A null image when the picture could not be had (download failed, not a picture).
    using Completion = std::function<void(const ui::Image& image)>;

    static ImageCache& shared();

    // Main thread. `context` ends the interest: a completion for a context that is gone is
    // dropped (the picture is still cached).
    void imageWithUrl(const QUrl& url, QObject* context, Completion completion);
    // The picture when it is in memory; a null image otherwise.
    ui::Image imageFromMemory(const QUrl& url) const;

    // The folder of the disk cache (under the data root's Library/Caches).
    static QString diskCachePath();
    // The file that holds the address's picture (whether or not it exists yet).
    static QString diskCacheFile(const QUrl& url);
    qint64 diskCapacity() const;
    void setDiskCapacity(qint64 bytes);
    qint64 memoryCapacity() const;
    void setMemoryCapacity(qint64 bytes);
    // Bytes in the disk folder now (reads the folder).
    static qint64 diskUsage();

    void clearMemory();
    // Forgets the address's picture in memory and on disk. A lookup of it under way still answers
    // its askers, but keeps what it fetched neither in memory nor on disk.
    void removeImage(const QUrl& url);

private:
    ImageCache();
    void remember(const QString& key, const ui::Image& image);
    // `removals` is the address's removal count when its lookup began.
    void finish(const QString& key, const ui::Image& image, quint64 removals);
    void download(const QUrl& url, quint64 removals);
    quint64 removalsOf(const QString& key) const;

    struct Waiter {
        QPointer<QObject> context;
        bool hasContext = false;
        Completion completion;
        void deliver(const ui::Image& image) const;
    };

    mutable QMutex diskMutex_;         // one worker at a time writes or trims the folder
    QHash<QString, quint64> removals_; // per address, how often it was removed; under diskMutex_
    QCache<QString, ui::Image> memory_;
    QHash<QString, std::vector<Waiter>> waiting_; // main thread only
};

// Shows the picture at `url` in the view, and `placeholder` until it has arrived (or when it
// cannot be had). A later call for the same view wins: a picture that arrives for an address
// the view no longer shows is not set. An empty address shows the placeholder only.
void setImageWithURL(ui::ImageView* view, const QUrl& url, const ui::Image& placeholder = {});
// The address last given to the view through setImageWithURL.
QUrl imageURL(const ui::ImageView* view);

} // namespace kit
