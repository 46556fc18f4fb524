/*
 * Joins one Qt camera, a video sink and a recorder in a capture session and turns their signals
 * into the owner's camera events: preview frames as images, camera errors, and the end of a
 * recording.
 */
#include "platform/multimedia/QtCamera.h"

#include <QUrl>
#include <QVideoFrame>

namespace multimedia {

QtCamera::QtCamera(const QCameraDevice& device, media::CameraEvents* events)
    : events_(events), camera_(device) {
    session_.setCamera(&camera_);
    session_.setVideoSink(&sink_);
    session_.setRecorder(&recorder_);
    // The sink may report from a worker thread; queued to this object, frames reach the owner
    // on the main thread.
    connect(
        &sink_, &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame& frame) {
            const QImage image = frame.toImage();
            if (!image.isNull())
                events_->cameraFrame(image);
        },
        Qt::QueuedConnection);
    connect(&camera_, &QCamera::errorOccurred, this,
            [this](QCamera::Error error, const QString& text) {
                if (error != QCamera::NoError)
                    events_->cameraFailed(text);
            });
    connect(&recorder_, &QMediaRecorder::recorderStateChanged, this,
            [this](QMediaRecorder::RecorderState state) {
                // recording_ limits the report to recordings begun with startRecording, one report
                // for each.
                if (state == QMediaRecorder::StoppedState && recording_) {
                    recording_ = false;
                    events_->cameraRecordingFinished(recorder_.error() == QMediaRecorder::NoError);
                }
            });
}

QtCamera::~QtCamera() {
    // Cleared first so the stops below report no finished recording to an owner that may be going.
    recording_ = false;
    recorder_.stop();
    camera_.stop();
}

void QtCamera::start() {
    camera_.start();
}

void QtCamera::stop() {
    camera_.stop();
}

void QtCamera::startRecording(const QString& path) {
    recorder_.setOutputLocation(QUrl::fromLocalFile(path));
    // Set before record() so even a stop that comes at once is reported.
    recording_ = true;
    recorder_.record();
}

void QtCamera::stopRecording() {
    recorder_.stop();
}

} // namespace multimedia
