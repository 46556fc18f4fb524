/*
 * Tests the image picker screen against a replaceable media-picker service. The fixture installs a
 * scripted picker, shows a PickingScreen in a key window and presents the picker with that screen
 * as delegate. The delegate keeps the picked media and dismisses the picker. The tests cover a
 * picture reaching the delegate with the bar tint turned red, a camera pick that is refused and
 * dismissed, and a pick answered after its log-in ended.
 */
#include "common/screens/NonRotateImagePickerController.h"
#include "common/widgets/AppColors.h"
#include "net/Config.h"
#include "net/LogInCount.h"
#include "platform/kit/MediaPicker.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class PickingScreen : public ui::ViewController, public ImagePickerControllerDelegate {
public:
    // Keeping the media and then dismissing lets the tests wait on both the stored pick and the
    // presented screen going away.
    void imagePickerControllerDidFinishPickingMediaWithInfo(NonRotateImagePickerController* picker,
                                                            const kit::PickedMedia& info) override {
        picked = info;
        picker->dismissViewControllerAnimated(true);
    }
    // Empty until the delegate is called, so "nothing picked" is told apart from any pick.
    std::optional<kit::PickedMedia> picked;
};

struct PickerFixture : ::testing::Test {
    void SetUp() override {
        // Installed before anything is presented, so every pick in a test goes to this picker
        // unless the test installs another.
        kit::MediaPicker::install(scripted);
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }
    // The navigation bar's appearance is shared across tests and a pick leaves it red, so it is
    // reset after each test.
    void TearDown() override { ui::NavigationBar::resetAppearance(); }
    std::shared_ptr<NonRotateImagePickerController> present(kit::MediaSourceType source) {
        auto picker = std::make_shared<NonRotateImagePickerController>();
        picker->setSourceType(source);
        picker->setDelegate(screen.get());
        screen->presentViewController(picker, true);
        return picker;
    }
    std::shared_ptr<kit::ScriptedMediaPicker> scripted =
        std::make_shared<kit::ScriptedMediaPicker>();
    std::shared_ptr<PickingScreen> screen = std::make_shared<PickingScreen>();
    ui::Window window;
};

// A picker that keeps each pick's completion until the test answers it.
class HeldPicker : public kit::MediaPicker {
public:
    bool isSourceTypeAvailable(kit::MediaSourceType) const override { return true; }
    // Keeps the completion and never answers by itself. The test calls it when it chooses. Photo
    // picks are ignored.
    void pick(const kit::MediaPickRequest&, Completion done) override { held = std::move(done); }
    void pickPhotos(int, PhotosCompletion) override {}
    Completion held;
};

} // namespace

// A pick belongs to the member's log-in it started under: its answer after that log-in ended
// reaches no delegate, and the picker goes.
TEST_F(PickerFixture, APickAnsweredAfterItsLogInEndedReachesNoDelegateAndThePickerGoes) {
    auto held = std::make_shared<HeldPicker>();
    kit::MediaPicker::install(held);
    Config::setToken(QStringLiteral("tok-picker"));
    auto picker = present(kit::MediaSourceType::PhotoLibrary);
    // Waits until the picker has asked for a pick, so the log-in ends while the pick is still
    // open.
    ASSERT_TRUE(support::waitUntil([&] { return bool(held->held); }));

    // The log-in ends between the request and its answer.
    LogInCount::ended();
    kit::PickedMedia media;
    media.originalImage = ui::Image(QImage(4, 4, QImage::Format_ARGB32));
    held->held(media);

    // The late answer still dismisses the picker but never reaches the delegate.
    EXPECT_TRUE(support::waitUntil([&] { return !screen->presentedViewController(); }));
    EXPECT_FALSE(screen->picked.has_value());
    // Takes the token away and reinstalls the scripted picker, so no later code sees this test's
    // log-in or its held picker.
    Config::removeToken();
    kit::MediaPicker::install(scripted);
}

// An 8×8 green picture scripted as the answer has to arrive unchanged as an image. The scripted
// picker must have received exactly one library request, and the shared bar tint must be red
// afterwards.
TEST_F(PickerFixture, PickedPictureReachesTheDelegateAndBarsTurnRed) {
    QImage pixels(8, 8, QImage::Format_ARGB32);
    pixels.fill(Qt::green);
    scripted->answerWithImage(ui::Image(pixels));

    auto picker = present(kit::MediaSourceType::PhotoLibrary);

    ASSERT_TRUE(support::waitUntil([&] { return screen->picked.has_value(); }));
    EXPECT_EQ(screen->picked->mediaType, kit::MediaType::Image);
    EXPECT_EQ(screen->picked->originalImage.size(), ui::Size(8, 8));
    ASSERT_EQ(scripted->requests().size(), 1u);
    EXPECT_EQ(scripted->requests()[0].sourceType, kit::MediaSourceType::PhotoLibrary);
    EXPECT_EQ(ui::NavigationBar::appearance().barTintColor, AppColors::red);
    EXPECT_TRUE(support::waitUntil([&] { return !screen->presentedViewController(); }));
}

// The camera reports as unavailable while the photo library does not. A camera pick still sends
// one request, yet the picker is dismissed and the delegate gets nothing, even though an image was
// scripted.
TEST_F(PickerFixture, NoCameraHereSoACameraPickIsCancelledAndDismissed) {
    EXPECT_FALSE(
        NonRotateImagePickerController::isSourceTypeAvailable(kit::MediaSourceType::Camera));
    EXPECT_TRUE(
        NonRotateImagePickerController::isSourceTypeAvailable(kit::MediaSourceType::PhotoLibrary));
    scripted->answerWithImage(ui::Image(QImage(4, 4, QImage::Format_ARGB32)));

    auto picker = present(kit::MediaSourceType::Camera);

    EXPECT_TRUE(support::waitUntil([&] { return scripted->requests().size() == 1; }));
    EXPECT_TRUE(support::waitUntil([&] { return !screen->presentedViewController(); }));
    EXPECT_FALSE(screen->picked.has_value());
}
