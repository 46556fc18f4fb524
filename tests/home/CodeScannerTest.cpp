// The code scanner as a member meets it: frames from a scripted camera, codes drawn with
// libqrencode and zxing-cpp's writer, placed inside and outside the scan window.
#include "platform/services/CodeScanner.h"
#include "home/QRCodeScanVC.h"
#include "home/SHBQRView.h"
#include "platform/services/Camera.h"
#include "support/CodeImages.h"
#include "support/ScreenDriver.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The screen's size: frames of this size fill the scanner view one to one, so the window
// (60, 184, 200, 200 in the view) is where the frame's pixels say.
constexpr QSize kFrame(320, 568);

// Collects every code the scanner hands its delegate, in order, so a test can tell one report from
// two.
class Recorder : public QObject, public QRCodeScanVCDelegate {
public:
    void scanerDidfinishGetCode(const QString& code) override { codes << code; }
    QStringList codes;
};

class CodeScanner : public ::testing::Test {
protected:
    void SetUp() override {
        // Wraps the shared camera with a deleter that does nothing, so the fixture holds it
        // without owning it. Unless the environment installed the scripted camera, the cast yields
        // null and the ASSERT stops the test.
        camera = std::dynamic_pointer_cast<svc::ScriptedCamera>(
            std::shared_ptr<svc::Camera>(&svc::Camera::shared(), [](svc::Camera*) {}));
        ASSERT_NE(camera, nullptr);
    }

    // The delegate is set before the screen is shown, so a code in the first frame delivered
    // already has a recorder.
    void open() {
        scanner = std::make_shared<QRCodeScanVC>();
        scanner->setTitle(QStringLiteral("扫码登录"));
        scanner->setDelegate(&recorder);
        driver.showInNavigation(scanner);
        driver.settle();
    }

    support::ScreenDriver driver;
    std::shared_ptr<svc::ScriptedCamera> camera;
    std::shared_ptr<QRCodeScanVC> scanner;
    Recorder recorder;
};

// A 375×667 view centres the 200×200 window at ((375−200)/2, (667−200)/2) = (87.5, 233.5). The
// rect of interest swaps axes and divides by the other side: x = 233.5/667 ≈ 0.3501, y = 87.5/375
// ≈ 0.2333, width = 200/667 ≈ 0.2999, height = 200/375 ≈ 0.5333.
TEST_F(CodeScanner, RectOfInterestOfAPhoneSizedViewFollowsTheWindowWithExchangedAxes) {
    SHBQRView view({0, 0, 375, 667});

    EXPECT_EQ(view.scanViewFrame(), (ui::Rect{87.5, 233.5, 200, 200}));
    const ui::Rect roi = view.rectOfInterestByScanViewRect(view.scanViewFrame());
    EXPECT_NEAR(roi.x(), 0.3501, 1e-4);
    EXPECT_NEAR(roi.y(), 0.2333, 1e-4);
    EXPECT_NEAR(roi.width(), 0.2999, 1e-4);
    EXPECT_NEAR(roi.height(), 0.5333, 1e-4);
    view.stopScan();
}

TEST_F(CodeScanner, CoversTheScreenWithMasksAroundTheCentredWindow) {
    open();
    SHBQRView* view = scanner->qrView();
    ASSERT_NE(view, nullptr);

    // The view is the 320×568 screen placed at y = −64, and its window sits at ((320−200)/2,
    // (568−200)/2) = (60, 184). The four masks fill the space above, to the left, below (from
    // 184+200 = 384) and to the right (from 60+200 = 260).
    EXPECT_EQ(view->frame(), (ui::Rect{0, -64, 320, 568}));
    EXPECT_EQ(view->scanViewFrame(), (ui::Rect{60, 184, 200, 200}));
    ASSERT_EQ(view->masks().size(), 4u);
    EXPECT_EQ(view->masks()[0]->frame(), (ui::Rect{0, 0, 320, 184}));
    EXPECT_EQ(view->masks()[1]->frame(), (ui::Rect{0, 184, 60, 200}));
    EXPECT_EQ(view->masks()[2]->frame(), (ui::Rect{0, 384, 320, 184}));
    EXPECT_EQ(view->masks()[3]->frame(), (ui::Rect{260, 184, 60, 200}));
    EXPECT_DOUBLE_EQ(view->masks()[0]->alpha(), 0.5);
    EXPECT_EQ(view->lineView()->frame().height(), 2);
    EXPECT_TRUE(camera->isRunning());
}

TEST_F(CodeScanner, QrCodeInsideTheWindowIsReportedOnceAndStopsTheScan) {
    open();
    const QImage code = support::qrCodeImage(QStringLiteral("PC-LOGIN-0042"), 4);
    // Centres the code on (160, 284), the middle of the window, in a frame that maps one to one
    // onto the view.
    const QPoint inside(160 - code.width() / 2, 284 - code.height() / 2);

    ASSERT_TRUE(camera->deliver(support::cameraFrame(kFrame, code, inside)));

    EXPECT_EQ(recorder.codes, QStringList{QStringLiteral("PC-LOGIN-0042")});
    EXPECT_FALSE(camera->isRunning());
    EXPECT_FALSE(scanner->qrView()->isScanning());
    // After the report the camera is stopped, so deliver refuses further frames, and a late result
    // passed straight to the controller adds nothing.
    EXPECT_FALSE(camera->deliver(support::cameraFrame(kFrame, code, inside)));
    scanner->qrViewScanResult(scanner->qrView(), QStringLiteral("late"));
    EXPECT_EQ(recorder.codes.size(), 1);
}

TEST_F(CodeScanner, CodesOutsideTheWindowAreNotReported) {
    open();
    const QImage code = support::qrCodeImage(QStringLiteral("OUTSIDE"), 3);
    // Placements away from the window: y = 10 is above its top at 184, y = 420 is below its bottom
    // at 384, and x = 0 is the screen's left edge.
    const struct {
        const char* where;
        QPoint at;
    } cases[] = {{"above", {100, 10}}, {"below", {100, 420}}, {"left edge", {0, 230}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(camera->deliver(support::cameraFrame(kFrame, code, c.at)));
    }

    EXPECT_TRUE(recorder.codes.isEmpty());
    EXPECT_TRUE(camera->isRunning());
    // The same frames read whole do hold the code: only the window keeps it out.
    EXPECT_EQ(svc::CodeScanner().decode(support::cameraFrame(kFrame, code, {100, 10})),
              QStringLiteral("OUTSIDE"));
}

TEST_F(CodeScanner, TwoCodesInOneFrameReportTheFirst) {
    open();
    const QImage upper = support::qrCodeImage(QStringLiteral("FIRST"), 2);
    const QImage lower = support::qrCodeImage(QStringLiteral("SECOND"), 2);

    // Only one code is reported: the one higher in the frame at y = 190, even though it is passed
    // to cameraFrame after the lower one.
    camera->deliver(support::cameraFrame(kFrame, lower, {150, 300}, upper, {70, 190}));

    EXPECT_EQ(recorder.codes, QStringList{QStringLiteral("FIRST")});
}

TEST_F(CodeScanner, ProductCodeIsReportedAsItsDigits) {
    open();
    // An EAN-13 of 190×80 placed at (65, 244) ends at (255, 324), inside the window that spans
    // 60–260 across and 184–384 down.
    const QImage code = support::ean13Image(QStringLiteral("6901234567892"), 190, 80);

    camera->deliver(support::cameraFrame(kFrame, code, {65, 244}));

    EXPECT_EQ(recorder.codes, QStringList{QStringLiteral("6901234567892")});
}

TEST_F(CodeScanner, WithoutACameraThePreviewStaysBlackAndNothingIsReported) {
    // The camera is marked unavailable before the screen opens, so deliver refuses frames and the
    // preview stays black.
    camera->setAvailable(false);
    open();

    EXPECT_FALSE(camera->deliver(
        support::cameraFrame(kFrame, support::qrCodeImage(QStringLiteral("X")), {120, 244})));
    EXPECT_TRUE(recorder.codes.isEmpty());
    const QImage shot = driver.grab();
    EXPECT_EQ(QColor(shot.pixel(160, 284)), QColor(Qt::black)) << "the window shows no picture";
    EXPECT_TRUE(driver.findButton(QStringLiteral("返回")) != nullptr);
}

// setDelegate is never called: a recognised code still stops the camera, and the scanner stays on
// top of the stack.
TEST_F(CodeScanner, DelegateWithoutTheCallbackLeavesTheScreenStopped) {
    scanner = std::make_shared<QRCodeScanVC>();
    driver.showInNavigation(scanner);
    driver.settle();

    camera->deliver(
        support::cameraFrame(kFrame, support::qrCodeImage(QStringLiteral("NOBODY")), {120, 244}));

    EXPECT_FALSE(camera->isRunning());
    EXPECT_EQ(driver.topController(), scanner);
}

} // namespace
