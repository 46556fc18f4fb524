/*
 * Implements the camera service twice. MultimediaCamera drives a device made by the Qt Multimedia
 * provider, whose reports reach it through the nested Events adapter. ScriptedCamera plays frames
 * and recordings given by a script. Both keep the handler and context from start and drop them in
 * stop, and frames pass only while running, with a live context and a handler set. Recording
 * completions are taken out of their field before they run, so each runs at most once.
 */
#include "platform/services/Camera.h"

#include "platform/foundation/Dispatch.h"
#include "platform/media/MultimediaInterface.h"
#include "platform/media/MultimediaLoader.h"
#include "platform/services/ServiceSlot.h"

#include <QFile>
#include <QTimerEvent>

namespace svc {

using CameraSlot = ServiceSlot<Camera, MultimediaCamera>;

Camera& Camera::shared() {
    return CameraSlot::shared();
}

void Camera::install(std::shared_ptr<Camera> camera) {
    CameraSlot::install(std::move(camera));
}

// Hands the plugin's reports to the camera service.
class MultimediaCamera::Events : public media::CameraEvents {
public:
    explicit Events(MultimediaCamera* owner) : owner_(owner) {}

    void cameraFrame(const QImage& frame) override {
        // Frames that come after stop, after a failure, or once the context is destroyed (the
        // QPointer turns null) are dropped.
        if (owner_->running_ && owner_->context_ && owner_->frames_)
            owner_->frames_(frame);
    }
    void cameraFailed(const QString&) override { owner_->running_ = false; }
    void cameraRecordingFinished(bool ok) override {
        // The completion is cleared before it runs, so one that starts another recording keeps its
        // new completion.
        if (auto done = std::exchange(owner_->recordingDone_, {}))
            done(ok);
    }

private:
    MultimediaCamera* owner_;
};

MultimediaCamera::MultimediaCamera() : events_(std::make_unique<Events>(this)) {}

MultimediaCamera::~MultimediaCamera() {
    // The device is released first because, by declaration order, frames_ and recordingDone_ would
    // otherwise be destroyed before it while it can still report through events_.
    device_.reset();
}

bool MultimediaCamera::ensureDevice() {
    if (device_)
        return true;
    auto* provider = media::multimedia();
    // With no provider or no device the answer is false, and the next call tries again.
    if (!provider)
        return false;
    device_.reset(provider->createCamera(events_.get()));
    return device_ != nullptr;
}

bool MultimediaCamera::isAvailable() {
    if (device_)
        return true;
    auto* provider = media::multimedia();
    return provider && provider->hasCamera();
}

void MultimediaCamera::start(QObject* context, FrameHandler frames) {
    context_ = context;
    frames_ = std::move(frames);
    if (!ensureDevice())
        return;
    running_ = true;
    device_->start();
}

void MultimediaCamera::stop() {
    running_ = false;
    frames_ = nullptr;
    context_ = nullptr;
    if (device_)
        device_->stop();
}

void MultimediaCamera::startRecording(const QString& path, RecordingDone done) {
    if (!ensureDevice()) {
        // The failure is posted rather than called, so done never runs inside startRecording.
        ns::Dispatch::main([done = std::move(done)] { done(false); });
        return;
    }
    recordingDone_ = std::move(done);
    device_->startRecording(path);
}

void MultimediaCamera::stopRecording() {
    if (device_)
        device_->stopRecording();
}

ScriptedCamera::ScriptedCamera() = default;

void ScriptedCamera::start(QObject* context, FrameHandler frames) {
    ++starts_;
    context_ = context;
    frames_ = std::move(frames);
    running_ = available_;
    // The still timer (100 ms, about ten frames a second) starts only once a still is set;
    // otherwise playStill starts it later.
    if (running_ && !still_.isNull() && !stillTimer_)
        stillTimer_ = startTimer(100);
}

void ScriptedCamera::stop() {
    running_ = false;
    frames_ = nullptr;
    context_ = nullptr;
    if (stillTimer_) {
        killTimer(stillTimer_);
        stillTimer_ = 0;
    }
}

bool ScriptedCamera::deliver(const QImage& frame) {
    if (!running_ || !context_ || !frames_)
        return false;
    // The handler may stop the camera (and so drop itself) while it runs.
    const FrameHandler handler = frames_;
    handler(frame);
    return true;
}

void ScriptedCamera::playStill(const QImage& frame) {
    still_ = frame;
    if (running_ && !stillTimer_)
        stillTimer_ = startTimer(100);
}

void ScriptedCamera::timerEvent(QTimerEvent* event) {
    if (event->timerId() == stillTimer_)
        deliver(still_);
}

void ScriptedCamera::startRecording(const QString& path, RecordingDone done) {
    recordingPath_ = path;
    recordingDone_ = std::move(done);
    // An unavailable camera fails at once through stopRecording.
    if (!available_)
        stopRecording();
}

void ScriptedCamera::stopRecording() {
    auto done = std::exchange(recordingDone_, {});
    if (!done)
        return;
    bool ok = available_ && !recordingSource_.isEmpty();
    if (ok) {
        // QFile::copy does not overwrite an existing file, so any old file at the path is removed
        // first.
        QFile::remove(recordingPath_);
        ok = QFile::copy(recordingSource_, recordingPath_);
    }
    ns::Dispatch::main([done = std::move(done), ok] { done(ok); });
}

} // namespace svc
