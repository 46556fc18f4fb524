/*
 * Builds a full-window capture overlay: a preview filling the frame, and a translucent bottom bar
 * with cancel and a shutter. The shutter either hands back the preview's last frame as a picture,
 * or starts a movie recording into the caches folder and later stops it. A recording's answer
 * comes from the camera service's completion. Every path ends in finish, which answers at most
 * once on the main thread, stops the camera and removes the overlay.
 */
#include "platform/kit/CameraCaptureView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Sandbox.h"
#include "platform/services/Camera.h"
#include "platform/ui/Window.h"

#include <QDateTime>
#include <QDir>

namespace kit {

namespace {
// The bar lies over the bottom of the full-height preview rather than shrinking it: with h = 800
// it spans y 720 to 800.
constexpr double kBarHeight = 80;
constexpr double kShutterSide = 64;
} // namespace

CameraCaptureView::CameraCaptureView(const ui::Rect& frame, MediaPickRequest request,
                                     MediaPicker::Completion done)
    : ui::Overlay(frame), request_(std::move(request)), done_(std::move(done)) {
    const double w = frame.width();
    const double h = frame.height();
    preview_ = new CameraPreviewView({0, 0, w, h});
    addSubview(preview_);
    auto* bar = new ui::View({0, h - kBarHeight, w, kBarHeight});
    bar->setBackgroundColor(ui::Color::colorWithWhite(0, 0.6));
    addSubview(bar);

    // Cancel is 40 high and centred in the bar, (80 − 40) / 2 = 20 from the bar's top.
    cancel_ = new ui::Button({10, (kBarHeight - 40) / 2, 60, 40});
    cancel_->setTitle(QStringLiteral("取消"));
    cancel_->addTarget([this] { finish(std::nullopt); }, ui::ControlEvent::TouchUpInside);
    bar->addSubview(cancel_);

    // The shutter is centred in the bar: with w = 390, x = (390 − 64) / 2 = 163 and y = (80 − 64)
    // / 2 = 8. A corner radius of half the side makes it round.
    shutter_ = new ui::Button(
        {(w - kShutterSide) / 2, (kBarHeight - kShutterSide) / 2, kShutterSide, kShutterSide});
    shutter_->setTitle(recordsMovie() ? QStringLiteral("录像") : QStringLiteral("拍照"));
    shutter_->setBackgroundColor(ui::Color::rgb(243, 74, 81));
    shutter_->setCornerRadius(kShutterSide / 2);
    shutter_->addTarget([this] { onShutter(); }, ui::ControlEvent::TouchUpInside);
    bar->addSubview(shutter_);
}

// A request for both images and movies takes a picture; only movies without images records.
bool CameraCaptureView::recordsMovie() const {
    return request_.mediaTypes.contains(MediaType::Movie) &&
           !request_.mediaTypes.contains(MediaType::Image);
}

CameraCaptureView::~CameraCaptureView() = default;

void CameraCaptureView::present(const MediaPickRequest& request, MediaPicker::Completion done) {
    ui::Window* window = ui::Window::keyWindow();
    if (!window) {
        // No window cancels the pick through a queued call, so the caller gets the answer after
        // present returns, as it does through finish.
        ns::Dispatch::main([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    window->addSubview(new CameraCaptureView(window->bounds(), request, std::move(done)));
}

void CameraCaptureView::onShutter() {
    // Taps after the answer are ignored until the overlay is gone.
    if (finished_)
        return;
    if (!recordsMovie()) {
        // Before the first frame arrives, a tap does nothing and the picker stays.
        if (preview_->lastFrame().isNull())
            return; // nothing to take yet
        PickedMedia media;
        media.mediaType = MediaType::Image;
        media.originalImage = ui::Image(preview_->lastFrame());
        finish(media);
        return;
    }
    // A second tap only stops the recording; the answer comes later, through the completion given
    // to startRecording.
    if (recording_) {
        stopRecording();
        return;
    }
    const QString folder = ns::Sandbox::cachesDirectory();
    ns::Sandbox::ensureDirectory(folder);
    // The millisecond timestamp gives each recording its own file name in the caches folder.
    recordingPath_ = QDir(folder).absoluteFilePath(
        QStringLiteral("camera-%1.mp4")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"))));
    recording_ = true;
    shutter_->setTitle(QStringLiteral("停止"));
    // The camera may answer after the overlay is destroyed; the QPointer then makes the callback
    // do nothing.
    QPointer<CameraCaptureView> self(this);
    svc::Camera::shared().startRecording(recordingPath_, [self](bool ok) {
        if (!self)
            return;
        // A failed recording answers as a cancel.
        if (!ok) {
            self->finish(std::nullopt);
            return;
        }
        PickedMedia media;
        media.mediaType = MediaType::Movie;
        media.mediaURL = QUrl::fromLocalFile(self->recordingPath_);
        self->finish(media);
    });
    // A recording ends by itself at the request's longest duration.
    ns::Dispatch::after(request_.videoMaximumDuration, this, [this] { stopRecording(); });
}

void CameraCaptureView::stopRecording() {
    if (!recording_)
        return;
    // Clearing the flag first makes the timed stop and finish skip a second stop. The disabled
    // shutter blocks taps while the recording's answer is pending.
    recording_ = false;
    shutter_->setEnabled(false);
    svc::Camera::shared().stopRecording();
}

void CameraCaptureView::finish(std::optional<PickedMedia> media) {
    if (finished_)
        return;
    // The flag is set before anything else, so a later shutter tap, cancel or recording callback
    // returns at its guard.
    finished_ = true;
    // Cancelling during a recording stops the camera; the recording callback that follows finds
    // finished_ set and returns.
    if (recording_) {
        recording_ = false;
        svc::Camera::shared().stopRecording();
    }
    preview_->stop();
    // The completion is moved out of the member into the queued call, which does not capture this,
    // so it still runs after the overlay is removed and destroyed.
    ns::Dispatch::main([done = std::move(done_), media] { done(media); });
    removeFromSuperview();
}

} // namespace kit
