#pragma once

#include "platform/kit/CameraPreviewView.h"
#include "platform/kit/MediaPicker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Overlay.h"

#include <QPointer>

namespace kit {

// The camera picker of the app: over the whole key window, the camera's picture with "取消" and
// a shutter: "拍照" takes the picture shown, or, for a video, "录像" records until "停止" or the
// request's maximum duration. It answers once, then stops the camera and goes away.
class CameraCaptureView : public ui::Overlay {
    Q_OBJECT

public:
    CameraCaptureView(const ui::Rect& frame, MediaPickRequest request,
                      MediaPicker::Completion done);
    ~CameraCaptureView() override;

    // Shows a new capture view over the key window; without a window the pick is cancelled.
    static void present(const MediaPickRequest& request, MediaPicker::Completion done);

    ui::Button* shutterButton() const { return shutter_; }
    ui::Button* cancelButton() const { return cancel_; }

private:
    // A video request (movies only) records; any other takes a picture.
    bool recordsMovie() const;
    void onShutter();
    void stopRecording();
    void finish(std::optional<PickedMedia> media);

    MediaPickRequest request_;
    MediaPicker::Completion done_;
    QPointer<ui::Button> shutter_;
    QPointer<ui::Button> cancel_;
    QPointer<CameraPreviewView> preview_;
    QString recordingPath_;
    bool recording_ = false;
    bool finished_ = false;
};

} // namespace kit
