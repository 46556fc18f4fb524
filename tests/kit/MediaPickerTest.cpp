// The app's media picker with the camera: the capture view over the window, a picture from the
// camera's frame, a recorded video, a cancel, and no camera at all.
#include "platform/kit/MediaPicker.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/services/Camera.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "support/TestMedia.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each test starts with an empty view controller shown in navigation and opens the camera picker
// through pick().
class CameraPicker : public ::testing::Test {
protected:
    void SetUp() override { driver.showInNavigation(std::make_shared<ui::ViewController>()); }

    svc::ScriptedCamera& camera() {
        // The static_cast is unchecked, so these tests depend on the shared camera being a
        // ScriptedCamera, whose deliver, setRecordingSource and setAvailable script what the
        // picker sees.
        return static_cast<svc::ScriptedCamera&>(svc::Camera::shared());
    }
    kit::CameraCaptureView* captureView() const {
        const auto views = driver.findAll<kit::CameraCaptureView>();
        // A missing capture view is how the tests tell that the picker has closed or never opened.
        return views.empty() ? nullptr : views.front();
    }
    void pick(QList<kit::MediaType> types) {
        kit::MediaPickRequest request;
        request.sourceType = kit::MediaSourceType::Camera;
        request.mediaTypes = types;
        request.videoMaximumDuration = 30;
        // answered separates a callback with nothing, as on cancel or with no camera, from no
        // callback yet; picked holds the media, if any.
        picker.pick(request, [this](std::optional<kit::PickedMedia> media) {
            answered = true;
            picked = std::move(media);
        });
        // Settled so the view tree is up to date before captureView() searches it.
        driver.settle();
    }

    support::ScreenDriver driver;
    kit::AlbumMediaPicker picker;
    bool answered = false;
    std::optional<kit::PickedMedia> picked;
};

TEST_F(CameraPicker, TakesThePictureTheCameraShows) {
    QImage frame(320, 240, QImage::Format_RGB32);
    frame.fill(QColor(20, 120, 220));
    ASSERT_TRUE(picker.isSourceTypeAvailable(kit::MediaSourceType::Camera));
    pick({kit::MediaType::Image});
    ASSERT_NE(captureView(), nullptr);
    // The scripted frame is delivered before the shutter is tapped, as the picture is expected to
    // be this frame.
    ASSERT_TRUE(camera().deliver(frame));

    ASSERT_TRUE(driver.tap(captureView()->shutterButton()));

    ASSERT_TRUE(driver.waitUntil([&] { return answered; }));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->mediaType, kit::MediaType::Image);
    // The fill colour at pixel (10, 10) shows the image is the delivered frame and not a blank
    // one.
    EXPECT_EQ(picked->originalImage.toQImage().pixelColor(10, 10), QColor(20, 120, 220));
    EXPECT_FALSE(camera().isRunning());
    // Removal may lag the answer, hence a second wait.
    EXPECT_TRUE(driver.waitUntil([&] { return captureView() == nullptr; }));
}

TEST_F(CameraPicker, RecordsAVideoUntilStopped) {
    const QString clip = support::testFolder() + QStringLiteral("/recorded.mp4");
    ASSERT_TRUE(support::makeVideo(clip, 1));
    camera().setRecordingSource(clip);
    pick({kit::MediaType::Movie});
    // The same shutter button starts and stops recording, and its title tells which tap comes
    // next.
    ASSERT_EQ(captureView()->shutterButton()->currentTitle(), QStringLiteral("录像"));

    ASSERT_TRUE(driver.tap(captureView()->shutterButton()));
    ASSERT_EQ(captureView()->shutterButton()->currentTitle(), QStringLiteral("停止"));
    ASSERT_TRUE(driver.tap(captureView()->shutterButton()));

    ASSERT_TRUE(driver.waitUntil([&] { return answered; }));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->mediaType, kit::MediaType::Movie);
    // A non-empty file at the local path shows the recording was written out.
    EXPECT_TRUE(QFileInfo(picked->mediaURL.toLocalFile()).size() > 0);
}

TEST_F(CameraPicker, CancelAnswersNothing) {
    pick({kit::MediaType::Image});

    ASSERT_TRUE(driver.tap(captureView()->cancelButton()));

    ASSERT_TRUE(driver.waitUntil([&] { return answered; }));
    EXPECT_FALSE(picked.has_value());
    EXPECT_FALSE(camera().isRunning());
}

TEST_F(CameraPicker, WithoutACameraNothingOpens) {
    camera().setAvailable(false);

    EXPECT_FALSE(picker.isSourceTypeAvailable(kit::MediaSourceType::Camera));
    EXPECT_TRUE(picker.isSourceTypeAvailable(kit::MediaSourceType::PhotoLibrary));
    // Asking anyway must still call back, with nothing, rather than leave the caller waiting.
    pick({kit::MediaType::Image});

    EXPECT_EQ(captureView(), nullptr);
    ASSERT_TRUE(driver.waitUntil([&] { return answered; }));
    EXPECT_FALSE(picked.has_value());
}

} // namespace
