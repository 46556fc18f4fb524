/*
 * Checks the view-frame and image helpers against inputs whose results can be worked out by hand.
 * Each view setter runs on a fresh 10,20,100,50 frame, so only the part it names may change. The
 * image tests paint QImages of known size and colour, wrap them at a chosen scale, and compare
 * pixel positions and colours after the helper runs. The video test makes its clip with ffmpeg and
 * is skipped when ffmpeg is not installed.
 */
#include "common/widgets/UIImageExtension.h"
#include "common/widgets/UIViewExtension.h"

#include "support/TestEnvironment.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace UIViewExtension;

TEST(UIViewExtension, EachSetterChangesOnlyItsPart) {
    ui::View view({10, 20, 100, 50});
    struct Case {
        void (*change)(ui::View*);
        ui::Rect frame;
    };
    // Each case holds a setter and the whole frame expected afterwards. The unchanged parts are
    // spelled out, so a setter that also moves another part fails.
    const std::vector<Case> cases = {
        {[](ui::View* v) { setX(v, 5); }, {5, 20, 100, 50}},
        {[](ui::View* v) { setY(v, 7.5); }, {10, 7.5, 100, 50}},
        {[](ui::View* v) { setWidth(v, 30); }, {10, 20, 30, 50}},
        {[](ui::View* v) { setHeight(v, 0.5); }, {10, 20, 100, 0.5}},
        {[](ui::View* v) {
             setSize(v, {1, 2});
         },
         {10, 20, 1, 2}},
        {[](ui::View* v) {
             setOrigin(v, {3, 4});
         },
         {3, 4, 100, 50}},
        {[](ui::View* v) { setCenterX(v, 160); }, {110, 20, 100, 50}},
        {[](ui::View* v) { setCenterY(v, 100); }, {10, 75, 100, 50}},
    };
    // The frame is reset before each case, so no case depends on the one before it. For example,
    // setCenterX(160) with width 100 gives x = 160 - 100/2 = 110, and setCenterY(100) with height
    // 50 gives y = 75.
    for (const auto& c : cases) {
        view.setFrame({10, 20, 100, 50});
        c.change(&view);
        EXPECT_EQ(view.frame(), c.frame);
    }
    // The getters read the same frame: centre x is 10 + 100/2 = 60 and centre y is 20 + 50/2 = 45.
    view.setFrame({10, 20, 100, 50});
    EXPECT_EQ(centerX(&view), 60);
    EXPECT_EQ(centerY(&view), 45);
    EXPECT_EQ(size(&view), ui::Size(100, 50));
}

TEST(UIImageExtension, ImageWithColorIsOnePixelOfThatColour) {
    // The alpha is compared with a tolerance because it comes back from the image's pixel
    // quantised, so 0.5 returns only approximately. The red channel is compared exactly.
    const ui::Image image = UIImageExtension::imageWithColor(ui::Color(243, 74, 81, 0.5));
    EXPECT_EQ(image.size(), ui::Size(1, 1));
    EXPECT_DOUBLE_EQ(image.scale(), 1);
    const QColor pixel = image.toQImage().pixelColor(0, 0);
    EXPECT_NEAR(pixel.alphaF(), 0.5, 0.01);
    EXPECT_EQ(pixel.red(), 243);
}

TEST(UIImageExtension, CroppedImageIsTheCentredSquareInPixelsWhateverTheScale) {
    // A 640 x 480 pixel picture, wide and tall: the square's first column (or row) is red and
    // its last blue, so a cut measured in points at a scale above 1 shows.
    struct Case {
        QSize pixels;
        double scale;
        QPoint first; // the square's first pixel column (x) or row (y) in the picture
        int side;     // the square's side in pixels
    };
    // The first three cases differ only in scale. The square stays 480 pixels wide and starts at
    // column (640 - 480) / 2 = 80, so a cut measured in points would move or shrink it at scale 2
    // or 3. The last case is the tall picture, where the same offset falls on rows.
    const std::vector<Case> cases = {
        {{640, 480}, 1, {80, 0}, 480},
        {{640, 480}, 2, {80, 0}, 480},
        {{640, 480}, 3, {80, 0}, 480},
        {{480, 640}, 2, {0, 80}, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pixels.width() << "x" << c.pixels.height() << " @" << c.scale << "x");
        QImage pixels(c.pixels, QImage::Format_ARGB32);
        pixels.fill(Qt::white);
        const bool wide = c.pixels.width() > c.pixels.height();
        QPainter painter(&pixels);
        // For a wide picture the lines are columns. In 640x480, red is at x 80 and blue at x 80 +
        // 479 = 559. For a tall picture the same sums apply to rows.
        const QPoint last = c.first + (wide ? QPoint(c.side - 1, 0) : QPoint(0, c.side - 1));
        painter.fillRect(wide ? QRect(c.first.x(), 0, 1, c.side) : QRect(0, c.first.y(), c.side, 1),
                         Qt::red);
        painter.fillRect(wide ? QRect(last.x(), 0, 1, c.side) : QRect(0, last.y(), c.side, 1),
                         Qt::blue);
        painter.end();

        const ui::Image cropped = UIImageExtension::croppedImage(ui::Image(pixels, c.scale));

        const QImage square = cropped.toQImage();
        EXPECT_EQ(square.size(), QSize(c.side, c.side));
        // Red at one corner and blue at the opposite corner show that the cut starts and ends
        // exactly on the marked lines. White one pixel inward shows it is not a pixel too wide on
        // either side.
        EXPECT_EQ(square.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(square.pixelColor(1, 1), QColor(Qt::white));
        EXPECT_EQ(square.pixelColor(c.side - 1, c.side - 1), QColor(Qt::blue));
        EXPECT_EQ(square.pixelColor(c.side - 2, c.side - 2), QColor(Qt::white));
    }
    // A null image gives a null image back.
    EXPECT_TRUE(UIImageExtension::croppedImage(ui::Image()).isNull());
}

TEST(UIImageExtension, ScaleImageMultipliesTheSizeInPoints) {
    QImage pixels(200, 100, QImage::Format_ARGB32);
    pixels.fill(Qt::blue);
    // 200x100 pixels at scale 2 is 100x50 points. Scaling by 0.5 gives 50x25 points, and the
    // result comes back at scale 1.
    const ui::Image scaled = UIImageExtension::scaleImage(ui::Image(pixels, 2.0), 0.5);
    EXPECT_EQ(scaled.size(), ui::Size(50, 25));
    EXPECT_DOUBLE_EQ(scaled.scale(), 1);
}

TEST(UIImageExtension, GetImageGivesTheFirstFrameOfALocalVideoOnly) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "no ffmpeg on this machine";
    const QString video = support::testFolder() + QStringLiteral("/clip.mp4");
    QProcess make;
    // Asks for a 0.2-second solid red 64x48 clip encoded as mpeg4, so the size and colour of the
    // first frame are known in advance.
    make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                        QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("color=c=red:s=64x48:d=0.2"), QStringLiteral("-c:v"),
                        QStringLiteral("mpeg4"), video});
    // Waits up to 30 seconds. A timeout or a non-zero exit stops the test before getImage is
    // called.
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0);

    const ui::Image frame = UIImageExtension::getImage(QUrl::fromLocalFile(video));

    EXPECT_EQ(frame.size(), ui::Size(64, 48));
    // The centre pixel only has to be mostly red, since the video encoding need not keep the
    // colour exact.
    EXPECT_GT(frame.toQImage().pixelColor(32, 24).red(), 200);
    // A remote URL and a missing local file both give a null image. Only an existing local file
    // yields a frame.
    EXPECT_TRUE(
        UIImageExtension::getImage(QUrl(QStringLiteral("http://127.0.0.1/clip.mp4"))).isNull());
    EXPECT_TRUE(
        UIImageExtension::getImage(QUrl::fromLocalFile(video + QStringLiteral(".none"))).isNull());
}
