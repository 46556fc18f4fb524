#pragma once

// The seam between the program and the Qt Multimedia plugin (platform/multimedia). Header-only
// and plain virtual on purpose: the plugin and the program share no compiled code, so the program
// never links Qt Multimedia and start-up never pays for it. Both sides are built from this
// header: bump the interface id below with every change to it, so a stale plugin is refused.
// New kinds of media objects (a movie player, say) are added here as further create... calls.

#include <QImage>
#include <QString>
#include <QtPlugin>

namespace media {

// What a camera reports to its owner, always on the main thread.
class CameraEvents {
public:
    // One frame of the preview, upright.
    virtual void cameraFrame(const QImage& frame) = 0;
    // The camera stopped on its own (unplugged, access refused); no frames follow.
    virtual void cameraFailed(const QString& reason) = 0;
    // A recording started with startRecording ended: the file holds the video when ok.
    virtual void cameraRecordingFinished(bool ok) = 0;

protected:
    ~CameraEvents() = default;
};

// The machine's default camera.
class CameraDevice {
public:
    virtual ~CameraDevice() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    // Records video with sound (when there is a microphone) into the local file.
    virtual void startRecording(const QString& path) = 0;
    virtual void stopRecording() = 0;
};

// The plugin's root object implements this.
class MultimediaProvider {
public:
    virtual ~MultimediaProvider() = default;

    // Whether the machine has a camera the program may use.
    virtual bool hasCamera() const = 0;
    // The default camera, reporting to `events` (which must outlive it); null without a camera.
    // The caller owns it.
    virtual CameraDevice* createCamera(CameraEvents* events) = 0;
};

} // namespace media

#define POLLMINT_MULTIMEDIA_PROVIDER_IID "org.pollmint.media.MultimediaProvider/1"
Q_DECLARE_INTERFACE(media::MultimediaProvider, POLLMINT_MULTIMEDIA_PROVIDER_IID)
