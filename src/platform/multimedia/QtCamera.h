#pragma once

#include "platform/media/MultimediaInterface.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaRecorder>
#include <QObject>
#include <QVideoSink>

namespace multimedia {

// The default camera through Qt Multimedia: preview frames as images, and recording to a file.
class QtCamera : public QObject, public media::CameraDevice {
    Q_OBJECT
public:
    QtCamera(const QCameraDevice& device, media::CameraEvents* events);
    ~QtCamera() override;

    void start() override;
    void stop() override;
    void startRecording(const QString& path) override;
    void stopRecording() override;

private:
    media::CameraEvents* events_;
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QMediaRecorder recorder_;
    bool recording_ = false;
};

} // namespace multimedia
