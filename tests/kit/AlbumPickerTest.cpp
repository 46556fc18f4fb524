// The app's album picker: inside the window, the album folder's pictures (and movies when asked
// for), a tap answering the file's picture upright (scaled when too large to decode whole), and
// files that are no picture or no readable movie refused with a notice.
#include "platform/kit/AlbumPickerView.h"
#include "platform/kit/MediaPicker.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Window.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"
#include "support/TestMedia.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

// Each test starts from an emptied album directory and a plain view controller shown inside
// navigation, before any pick is made.
class AlbumPicker : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(album).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(album));
        driver.showInNavigation(std::make_shared<ui::ViewController>());
    }

    // A picture in the album, its time `age` seconds ago (newest first in the picker).
    QString
    addPicture(const QString& name, QSize size, const QColor& color, int age = 0,
               QImageIOHandler::Transformations stored = QImageIOHandler::TransformationNone) {
        // A single colour lets a test read any pixel. The stored transformation goes into the
        // file's orientation field, and touch backdates the file so the picker's newest-first
        // order can be set.
        QImage pixels(size, QImage::Format_RGB32);
        pixels.fill(color);
        const QString path = album + QLatin1Char('/') + name;
        QImageWriter writer(path);
        writer.setTransformation(stored);
        EXPECT_TRUE(writer.write(pixels)) << writer.errorString().toStdString();
        touch(path, age);
        return path;
    }
    // Writes raw bytes under any name, so a file's extension need not match its content.
    QString addFile(const QString& name, const QByteArray& bytes, int age = 0) {
        const QString path = album + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        touch(path, age);
        return path;
    }
    // setFileTime needs an open file; the modification time becomes now minus age seconds.
    static void touch(const QString& path, int age) {
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                         QFileDevice::FileModificationTime);
    }

    // Gives null once the picker view has left the screen; tests use that to see it close.
    kit::AlbumPickerView* shown() const {
        const auto views = driver.findAll<kit::AlbumPickerView>();
        return views.empty() ? nullptr : views.front();
    }
    // Thumbnails are found by an objectName equal to the file name; the result is null if none
    // matches.
    ui::Button* thumbnail(const QString& name) const {
        for (ui::Button* button : shown()->thumbnails())
            if (button->objectName() == name)
                return button;
        return nullptr;
    }
    QStringList names() const {
        QStringList list;
        for (const QString& path : shown()->files())
            list << QFileInfo(path).fileName();
        return list;
    }
    // The completion records that an answer came and what it was; an empty optional is the answer
    // after cancel.
    void pick(QList<kit::MediaType> types) {
        kit::MediaPickRequest request;
        request.mediaTypes = types;
        picker.pick(request, [this](std::optional<kit::PickedMedia> media) {
            answered = true;
            picked = std::move(media);
        });
        driver.settle();
    }

    const QString album = svc::PhotoAlbum::albumDirectory();
    support::ScreenDriver driver;
    kit::AlbumMediaPicker picker;
    bool answered = false;
    std::optional<kit::PickedMedia> picked;
};

// Red is 20 s old and blue 10 s, so blue is listed first; notes.txt is left out. Every thumbnail
// must lie inside the window, and the centre pixel (30, 20) of the 60 x 40 picture is checked with
// loose bounds because JPEG is lossy.
TEST_F(AlbumPicker, ShowsTheAlbumInsideTheWindowAndATapAnswersThatPicture) {
    addPicture("red.png", {60, 40}, Qt::red, 20);
    addPicture("blue.jpg", {60, 40}, Qt::blue, 10);
    addFile("notes.txt", "not a picture");
    pick({kit::MediaType::Image});

    ASSERT_NE(shown(), nullptr);
    const ui::Rect window = ui::Window::keyWindow()->bounds();
    EXPECT_EQ(shown()->frame(), window);
    EXPECT_EQ(names(), (QStringList{"blue.jpg", "red.png"}));
    for (ui::Button* button : shown()->thumbnails()) {
        const ui::Rect inWindow = button->convertRectToView(button->bounds(), nullptr);
        EXPECT_TRUE(inWindow.minX() >= 0 && inWindow.maxX() <= window.width() &&
                    inWindow.minY() >= 0 && inWindow.maxY() <= window.height())
            << button->objectName().toStdString();
    }
    EXPECT_TRUE(driver.hasText(QStringLiteral("取消")));

    ASSERT_TRUE(driver.tap(thumbnail("blue.jpg")));

    ASSERT_TRUE(driver.waitUntil([&] { return answered; }));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->mediaType, kit::MediaType::Image);
    const QColor centre = picked->originalImage.toQImage().pixelColor(30, 20);
    EXPECT_LT(centre.red(), 30);
    EXPECT_GT(centre.blue(), 220);
    EXPECT_TRUE(driver.waitUntil([&] { return shown() == nullptr; }));
}

TEST_F(AlbumPicker, APortraitPhotoComesUprightAsItsFileRecords) {
    // Stored 80 x 40 with the orientation "turn a quarter clockwise": upright it is 40 x 80.
    addPicture("portrait.jpg", {80, 40}, Qt::green, 0, QImageIOHandler::TransformationRotate90);
    pick({kit::MediaType::Image});
    ASSERT_TRUE(driver.tap(thumbnail("portrait.jpg")));
    ASSERT_TRUE(driver.waitUntil([&] { return answered; }));
    ASSERT_TRUE(picked.has_value());
    // An upright size of 40 x 80 shows that the stored quarter turn was applied.
    EXPECT_EQ(picked->originalImage.toQImage().size(), QSize(40, 80));
}

TEST_F(AlbumPicker, APhotoTooLargeToDecodeWholeComesScaledToTheUploadWidth) {
    // The reader's limit lowered to 8 MB stands for its usual one: 2400 x 1800 is over it, the
    // upload width's 1024 x 768 under it.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(8);
    addPicture("large.jpg", {2400, 1800}, Qt::yellow);
    pick({kit::MediaType::Image});
    ASSERT_TRUE(driver.tap(thumbnail("large.jpg")));
    const bool done = driver.waitUntil([&] { return answered; });
    // The limit is restored before the assertions, so a failure cannot leave the lowered limit for
    // later tests.
    QImageReader::setAllocationLimit(limit);
    // Tells a refusal notice apart from a plain timeout in the failure message.
    ASSERT_TRUE(done) << (driver.hasText(kit::AlbumPickerView::NotAPictureNotice) ? "refused" : "");
    ASSERT_TRUE(picked.has_value());
    // 2400 x 1800 scaled to the upload width keeps its 4 : 3 shape, hence the height 768.
    EXPECT_EQ(picked->originalImage.toQImage().size(),
              QSize(kit::AlbumPickerView::LargePhotoWidth, 768));
}

// Text named .jpg is refused with the notice, no answer is given, and the picker stays open until
// cancel answers with no media.
TEST_F(AlbumPicker, AFileThatIsNoPictureIsRefusedWithANoticeAndThePickerStays) {
    addFile("fake.jpg", "plain text, not a picture");
    pick({kit::MediaType::Image});
    ASSERT_TRUE(driver.tap(thumbnail("fake.jpg")));
    EXPECT_TRUE(
        driver.waitUntil([&] { return driver.hasText(kit::AlbumPickerView::NotAPictureNotice); }));
    EXPECT_FALSE(answered);
    ASSERT_NE(shown(), nullptr);

    ASSERT_TRUE(driver.tap(shown()->cancelButton()));
    ASSERT_TRUE(driver.waitUntil([&] { return answered; }));
    EXPECT_FALSE(picked.has_value());
}

// broken.mp4 is newer than clip.mp4, which is touched 10 s back, so it is listed first. The png is
// not listed in movie mode. Movie checks get a longer wait.
TEST_F(AlbumPicker, VideoModeShowsTheMoviesAndRefusesOneTheToolsCannotRead) {
    const QString clip = album + QStringLiteral("/clip.mp4");
    ASSERT_TRUE(support::makeVideo(clip, 1));
    touch(clip, 10);
    addFile("broken.mp4", QByteArray(4096, 'x'));
    addPicture("photo.png", {20, 20}, Qt::red);
    pick({kit::MediaType::Movie});
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(names(), (QStringList{"broken.mp4", "clip.mp4"}));

    ASSERT_TRUE(driver.tap(thumbnail("broken.mp4")));
    EXPECT_TRUE(driver.waitUntil(
        [&] { return driver.hasText(kit::AlbumPickerView::UnreadableMovieNotice); }, 30000));
    EXPECT_FALSE(answered);

    ASSERT_TRUE(driver.tap(thumbnail("clip.mp4")));
    ASSERT_TRUE(driver.waitUntil([&] { return answered; }, 30000));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->mediaType, kit::MediaType::Movie);
    EXPECT_EQ(picked->mediaURL.toLocalFile(), clip);
}

// With a maximum of 2, tapping a, c, then b shows the limit notice and the done title counts 2.
// The answer follows tap order (red, then blue), not the album's newest-first order.
TEST_F(AlbumPicker, SeveralPhotosAreMarkedInOrderUpToTheMaximum) {
    addPicture("a.png", {20, 20}, Qt::red, 30);
    addPicture("b.png", {20, 20}, Qt::green, 20);
    addPicture("c.png", {20, 20}, Qt::blue, 10);
    std::optional<std::vector<ui::Image>> photos;
    picker.pickPhotos(2, [&](std::vector<ui::Image> chosen) { photos = std::move(chosen); });
    driver.settle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_TRUE(driver.hasText(QStringLiteral("选择图片（最多2张）")));

    ASSERT_TRUE(driver.tap(thumbnail("a.png")));
    ASSERT_TRUE(driver.tap(thumbnail("c.png")));
    ASSERT_TRUE(driver.tap(thumbnail("b.png")));
    EXPECT_TRUE(
        driver.waitUntil([&] { return driver.hasText(QStringLiteral("最多只能选择2张图片")); }));
    EXPECT_EQ(shown()->doneButton()->currentTitle(), QStringLiteral("完成(2)"));

    ASSERT_TRUE(driver.tap(shown()->doneButton()));
    ASSERT_TRUE(driver.waitUntil([&] { return photos.has_value(); }));
    ASSERT_EQ(photos->size(), 2u);
    EXPECT_EQ((*photos)[0].toQImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ((*photos)[1].toQImage().pixelColor(5, 5), QColor(Qt::blue));
}

} // namespace
