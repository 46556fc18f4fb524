#include "platform/ui/Image.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FirstFrame.h"
#include "support/BusySerialWorker.h"
#include "support/HeldFontReading.h"
#include "support/TestEnvironment.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <optional>

using ui::Image;
using ui::Size;

namespace {

// Points the named pictures at a folder of the test's own for the test's length.
class PictureFolder {
public:
    PictureFolder() {
        qputenv("POLLMINT_RESOURCES", dir_.path().toUtf8());
        Image::clearNamedCache();
    }
    ~PictureFolder() {
        ns::Dispatch::waitForSerial();
        qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
        Image::clearNamedCache();
    }
    void write(const QString& file, const QColor& colour, QSize pixels = {6, 4}) const {
        QImage picture(pixels, QImage::Format_ARGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(dir_.filePath(file), "PNG"));
    }
    void writeBytes(const QString& file, const QByteArray& bytes) const {
        QFile out(dir_.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

// Returns once the serial worker has run every block given to it when free before the call.
void waitForWhenFreeBlocks() {
    std::promise<void> reached;
    ns::Dispatch::serialWhenFree([&reached] { reached.set_value(); });
    reached.get_future().wait();
}

} // namespace

// A named picture is known at once by its size; its pixels are decoded on the worker, or at
// their first use when the worker has not come to them: the main thread never waits on a busy
// worker for them.
TEST(Image, ANamedPictureHasItsSizeAtOnceAndItsPixelsAtTheirFirstUse) {
    PictureFolder folder;
    folder.write(QStringLiteral("probe@2x.png"), Qt::red);
    support::BusySerialWorker worker;

    const Image named = Image::imageNamed(QStringLiteral("probe"));
    ASSERT_FALSE(named.isNull());
    EXPECT_EQ(named.size(), Size(3, 2));
    EXPECT_EQ(named.scale(), 2.0);

    // Not decoded yet: the file's pixels at the first use are the ones shown.
    folder.write(QStringLiteral("probe@2x.png"), Qt::blue);
    const Image copy = named;
    EXPECT_EQ(copy.toQImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(named.toQImage().pixelColor(5, 3), QColor(Qt::blue));
    EXPECT_EQ(Image::imageNamed(QStringLiteral("probe")).toQImage().size(), QSize(6, 4));
}

// The start's first screen names its pictures while the font configuration is read: the main
// thread decodes them while it waits for that reading, before it lays out the first frame; once
// the reading is done, or at the first frame, what is left goes to the worker. A picture's file is
// painted over after each step: the colour shown tells when it was decoded.
TEST(Image, PicturesNamedDuringTheStartsFontReadingAreDecodedByTheMainThreadWhileItLasts) {
    enum class Step { KeptDecodedDuringReading, KeptDecodedAfterReading, FirstFrameShown };
    struct Case {
        const char* name;
        bool reading;
        Step step;
        QColor shown;
    };
    // red as named; blue once the worker has had its chance; green after the step.
    const Case cases[] = {
        {"decoded by the main thread while the reading goes on", true,
         Step::KeptDecodedDuringReading, Qt::blue},
        {"the reading over: the worker decodes it", true, Step::KeptDecodedAfterReading, Qt::blue},
        {"a first frame without the window's step: the worker decodes it", true,
         Step::FirstFrameShown, Qt::blue},
        {"no reading under way: the worker decodes it at once", false,
         Step::KeptDecodedDuringReading, Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFolder folder;
        folder.write(QStringLiteral("kept@2x.png"), Qt::red);
        ns::FirstFrame::hold();
        std::optional<support::HeldFontReading> reading;
        if (c.reading)
            reading.emplace();
        const Image named = Image::imageNamed(QStringLiteral("kept"));
        waitForWhenFreeBlocks();
        folder.write(QStringLiteral("kept@2x.png"), Qt::blue);
        switch (c.step) {
        case Step::KeptDecodedDuringReading:
            Image::decodeKeptPictures();
            break;
        case Step::KeptDecodedAfterReading:
            reading->letGo();
            Image::decodeKeptPictures();
            break;
        case Step::FirstFrameShown:
            ns::FirstFrame::shown();
            break;
        }
        waitForWhenFreeBlocks();
        folder.write(QStringLiteral("kept@2x.png"), Qt::green);
        EXPECT_EQ(named.toQImage().pixelColor(0, 0), c.shown);
        reading.reset();
        ns::FirstFrame::reset();
    }
}

TEST(Image, NamedPicturesDecodedOnTheWorkerAreTheFiles) {
    PictureFolder folder;
    folder.write(QStringLiteral("green@2x.png"), Qt::green, {8, 8});
    folder.write(QStringLiteral("plain.png"), Qt::yellow, {2, 2});
    const Image green = Image::imageNamed(QStringLiteral("green"));
    const Image plain = Image::imageNamed(QStringLiteral("plain"));
    ns::Dispatch::waitForSerial();

    EXPECT_EQ(green.size(), Size(4, 4));
    EXPECT_EQ(green.toQImage().pixelColor(7, 7), QColor(Qt::green));
    EXPECT_EQ(plain.size(), Size(2, 2));
    EXPECT_EQ(plain.toQImage().pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_TRUE(green == Image::imageNamed(QStringLiteral("green")));
}

// A file named as a PNG that is none is no picture, whatever its name promises.
TEST(Image, AFileThatIsNoPictureNamesNoImage) {
    PictureFolder folder;
    folder.writeBytes(QStringLiteral("broken@2x.png"), QByteArray("not a picture at all, longer"));
    QByteArray headerOnly("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04", 24);
    folder.writeBytes(QStringLiteral("cut@2x.png"), headerOnly);

    EXPECT_TRUE(Image::imageNamed(QStringLiteral("broken")).isNull());
    // The header promises a picture the file does not hold: drawn, it is nothing.
    const Image cut = Image::imageNamed(QStringLiteral("cut"));
    EXPECT_TRUE(cut.toQImage().isNull());
}
