/*
 * Drives the shared image cache against the sandbox server. A picture is downloaded once, then
 * answered from memory and, once memory is cleared, from its disk file, never inside the call.
 * Lookups of one address share a download, failures give a null image and store nothing, and
 * answers for a destroyed context are dropped. A removal during a lookup keeps the picture out of
 * both stores, and the disk folder is trimmed oldest first. The image-view helper is also checked:
 * it shows a placeholder and keeps only the last address it was given.
 */
#include "platform/kit/ImageCache.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/ImageView.h"
#include "support/SandboxFixture.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using kit::ImageCache;

namespace {

// PNG bytes of a solid square; 8 on a side by default, 2 for the placeholder.
QByteArray pngOf(const QColor& color, int side = 8) {
    QImage pixels(side, side, QImage::Format_ARGB32);
    pixels.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    return data;
}

// Serves pictures under /image/: red.png, blue.png, big-N.png (noise that does not compress),
// broken.png (not a picture) and missing.png (404); counts the requests per path.
class ImageCacheTest : public SandboxFixture {
protected:
    // The cache is shared across tests, so its memory is emptied and its disk capacity reset to 64
    // MB, which a later test lowers.
    void SetUp() override {
        SandboxFixture::SetUp();
        ImageCache::shared().clearMemory();
        ImageCache::shared().setDiskCapacity(64ll * 1024 * 1024);
        // The atomic counters are held through a shared pointer copied into the route, so the
        // handler updates them without touching the fixture itself.
        auto counts = counts_;
        sandbox().addRoute("GET", QStringLiteral("/image/"),
                           [counts](const sandbox::RecordedRequest& request) {
                               const QString name = request.path.section(QLatin1Char('/'), -1);
                               (*counts)[name.toStdString()]++;
                               sandbox::Reply reply;
                               reply.contentType = "image/png";
                               if (name == QStringLiteral("red.png"))
                                   reply.body = pngOf(Qt::red);
                               else if (name == QStringLiteral("blue.png"))
                                   reply.body = pngOf(Qt::blue);
                               else if (name.startsWith(QStringLiteral("big-")))
                                   reply.body = noisePng(name);
                               else if (name == QStringLiteral("broken.png"))
                                   reply.body = "not a picture";
                               else
                                   return sandbox::Reply::text(404, QStringLiteral("none"));
                               return reply;
                           });
    }

    static QByteArray noisePng(const QString& seed) {
        QImage pixels(64, 64, QImage::Format_ARGB32);
        // Xorshift noise seeded from the name's hash. The seed is made odd so it is never zero,
        // since zero would stay zero, and pixels are forced opaque. The same name always gives the
        // same bytes, so a test can compute a served file's size.
        quint32 x = quint32(qHash(seed)) | 1u;
        for (int y = 0; y < 64; ++y)
            for (int c = 0; c < 64; ++c) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                pixels.setPixel(c, y, x | 0xff000000u);
            }
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        pixels.save(&buffer, "PNG");
        return data;
    }

    QUrl url(const QString& name) { return QUrl(sandbox().rootUrl() + "image/" + name); }
    int count(const char* name) { return (*counts_)[name].load(); }

    // Waits for one lookup's answer.
    ui::Image fetch(const QUrl& address) {
        auto answered = std::make_shared<std::optional<ui::Image>>();
        QObject context;
        ImageCache::shared().imageWithUrl(
            address, &context, [answered](const ui::Image& image) { *answered = image; });
        EXPECT_TRUE(support::waitUntil([&] { return answered->has_value(); }));
        return answered->value_or(ui::Image());
    }

    std::shared_ptr<std::map<std::string, std::atomic<int>>> counts_ =
        std::make_shared<std::map<std::string, std::atomic<int>>>();
};

} // namespace

// The second lookup is answered from memory and the third, after memory is cleared, from disk, so
// the server sees red.png once.
TEST_F(ImageCacheTest, DownloadsOnceThenAnswersFromMemoryAndAfterARestartFromDisk) {
    const ui::Image first = fetch(url("red.png"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.toQImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(QFile::exists(ImageCache::diskCacheFile(url("red.png"))));
    EXPECT_FALSE(ImageCache::shared().imageFromMemory(url("red.png")).isNull());

    EXPECT_FALSE(fetch(url("red.png")).isNull());
    ImageCache::shared().clearMemory(); // as a new process starts
    const ui::Image fromDisk = fetch(url("red.png"));
    EXPECT_EQ(fromDisk.toQImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(count("red.png"), 1);
}

// Even with the picture already in memory, the answer arrives only after imageWithUrl returns.
TEST_F(ImageCacheTest, AnswersLaterNeverInsideTheCallEvenFromMemory) {
    fetch(url("red.png"));
    bool answered = false;
    QObject context;
    ImageCache::shared().imageWithUrl(url("red.png"), &context,
                                      [&](const ui::Image&) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(support::waitUntil([&] { return answered; }));
}

// All three lookups are made before any answer, and they share one request.
TEST_F(ImageCacheTest, LookupsOfOneAddressShareOneDownload) {
    int answers = 0;
    QObject context;
    for (int i = 0; i < 3; ++i)
        ImageCache::shared().imageWithUrl(url("blue.png"), &context, [&](const ui::Image& image) {
            answers += image.isNull() ? 0 : 1;
        });
    ASSERT_TRUE(support::waitUntil([&] { return answers == 3; }));
    EXPECT_EQ(count("blue.png"), 1);
}

// A 404 and an undecodable body both give a null image and leave no disk file; an empty URL gives
// null too.
TEST_F(ImageCacheTest, FailuresAnswerANullImageAndStoreNothing) {
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fetch(url(name)).isNull());
        EXPECT_FALSE(QFile::exists(ImageCache::diskCacheFile(url(name))));
    }
    EXPECT_TRUE(fetch(QUrl()).isNull());
}

// The download still completes and fills memory; waiting for that shows the answer time has passed
// without the dropped callback running.
TEST_F(ImageCacheTest, AnAnswerForAContextThatIsGoneIsDropped) {
    bool answered = false;
    auto context = std::make_unique<QObject>();
    ImageCache::shared().imageWithUrl(url("red.png"), context.get(),
                                      [&](const ui::Image&) { answered = true; });
    context.reset();
    ASSERT_TRUE(support::waitUntil(
        [&] { return !ImageCache::shared().imageFromMemory(url("red.png")).isNull(); }));
    EXPECT_FALSE(answered);
}

// A picture removed while its lookup is under way (a member's avatar at the end of a log-in) is
// kept neither in memory nor on disk once the lookup ends; its asker still gets its answer.
TEST_F(ImageCacheTest, APictureRemovedWhileItsLookupIsUnderWayIsNotCached) {
    // The gate holds the reply until opened, and held marks that the request reached the server.
    // Opening the gate again in the disk case holds nothing back.
    auto gate = std::make_shared<sandbox::ReplyGate>();
    auto held = std::make_shared<std::atomic<bool>>(false);
    sandbox().addRoute("GET", QStringLiteral("/image/held/"),
                       [gate, held](const sandbox::RecordedRequest&) {
                           *held = true;
                           sandbox::Reply reply;
                           reply.contentType = "image/png";
                           reply.body = pngOf(Qt::red);
                           reply.gate = gate;
                           return reply;
                       });
    struct Case {
        const char* name;
        QUrl address;
        bool onDisk;                    // the picture is on disk, not in memory, when asked for
        std::function<bool()> underWay; // the removal waits for this
    };
    const std::vector<Case> cases = {
        {"the download held at the server", url("held/red.png"), false,
         [held] { return held->load(); }},
        {"on disk, removed as soon as it is asked for", url("blue.png"), true, [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onDisk) {
            ASSERT_FALSE(fetch(c.address).isNull());
            ImageCache::shared().clearMemory();
        }
        auto answered = std::make_shared<std::optional<ui::Image>>();
        QObject context;
        ImageCache::shared().imageWithUrl(
            c.address, &context, [answered](const ui::Image& image) { *answered = image; });
        // Removal happens only once the lookup is under way: at the server for the first case, and
        // at once for the disk case, where memory was cleared after the first fetch.
        ASSERT_TRUE(support::waitUntil(c.underWay));
        ImageCache::shared().removeImage(c.address);
        gate->open();
        ASSERT_TRUE(support::waitUntil([&] { return answered->has_value(); }));
        EXPECT_FALSE(answered->value().isNull());
        EXPECT_TRUE(ImageCache::shared().imageFromMemory(c.address).isNull());
        EXPECT_FALSE(QFile::exists(ImageCache::diskCacheFile(c.address)));
    }
}

TEST_F(ImageCacheTest, TheDiskFolderIsTrimmedToItsCapacityOldestFirst) {
    const qint64 one = noisePng(QStringLiteral("big-1.png")).size();
    // With files of size s and capacity 2.5 s, the third file brings usage to 3 s. Removing the
    // oldest, big-1, leaves 2 s, within capacity, and keeps big-3.
    ImageCache::shared().setDiskCapacity(one * 5 / 2); // room for two of them
    for (const char* name : {"big-1.png", "big-2.png", "big-3.png"})
        ASSERT_FALSE(fetch(url(name)).isNull());
    EXPECT_LE(ImageCache::diskUsage(), ImageCache::shared().diskCapacity());
    EXPECT_FALSE(QFile::exists(ImageCache::diskCacheFile(url("big-1.png"))));
    EXPECT_TRUE(QFile::exists(ImageCache::diskCacheFile(url("big-3.png"))));
    EXPECT_TRUE(ImageCache::diskCachePath().startsWith(ns::Sandbox::cachesDirectory()));
}

// The placeholder shows at once. After the view is given blue, the late red download must not
// replace it; waiting until red is in memory shows it arrived. An address that fails shows the
// placeholder straight away.
TEST_F(ImageCacheTest, AnImageViewShowsThePlaceholderThenTheLastAddressItWasGiven) {
    ui::ImageView view({0, 0, 40, 40});
    const ui::Image placeholder = ui::Image::imageWithData(pngOf(Qt::green, 2));
    kit::setImageWithURL(&view, url("red.png"), placeholder);
    EXPECT_EQ(view.image(), placeholder);
    // The view is reused for another picture before the first arrives.
    kit::setImageWithURL(&view, url("blue.png"), placeholder);
    ASSERT_TRUE(support::waitUntil([&] { return view.image() != placeholder; }));
    EXPECT_EQ(view.image().toQImage().pixelColor(0, 0), QColor(Qt::blue));
    ASSERT_TRUE(support::waitUntil(
        [&] { return !ImageCache::shared().imageFromMemory(url("red.png")).isNull(); }));
    EXPECT_EQ(view.image().toQImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(kit::imageURL(&view), url("blue.png"));

    kit::setImageWithURL(&view, url("missing.png"), placeholder);
    EXPECT_EQ(view.image(), placeholder);
}
