#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace media {
class CameraDevice;
}

namespace svc {

// The camera: preview frames for the code scanner and the media picker, and video recording.
// One user at a time: a start replaces the previous user's handler. Frames arrive on the main
// thread, upright, and only while the context given to start exists. Without a camera (or
// without access to it) start delivers nothing and nothing is reported: the preview stays black.
// Main thread only.
class Camera {
public:
    using FrameHandler = std::function<void(const QImage& frame)>;
    using RecordingDone = std::function<void(bool ok)>;

    virtual ~Camera() = default;

    // The installed camera: the machine's, through Qt Multimedia (loaded on first use), until
    // another is installed.
    static Camera& shared();
    static void install(std::shared_ptr<Camera> camera);

    // Whether a camera is there to use. Asking loads the camera libraries.
    virtual bool isAvailable() = 0;
    virtual void start(QObject* context, FrameHandler frames) = 0;
    // Stops the frames; returns once none will be delivered any more.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // Records video into the local file until stopRecording; `done` runs on the main thread
    // once the file is written (ok) or the recording failed. Without a camera: done(false).
    virtual void startRecording(const QString& path, RecordingDone done) = 0;
    virtual void stopRecording() = 0;
};

// The machine's camera through the Qt Multimedia plugin.
class MultimediaCamera : public Camera {
public:
    MultimediaCamera();
    ~MultimediaCamera() override;

    bool isAvailable() override;
    void start(QObject* context, FrameHandler frames) override;
    void stop() override;
    bool isRunning() const override { return running_; }
    void startRecording(const QString& path, RecordingDone done) override;
    void stopRecording() override;

private:
    class Events;
    bool ensureDevice();

    std::unique_ptr<Events> events_;
    std::unique_ptr<media::CameraDevice> device_;
    QPointer<QObject> context_;
    FrameHandler frames_;
    RecordingDone recordingDone_;
    bool running_ = false;
};

// The tests' (and the demo's) camera: frames come from the script, not from a device. A still
// image given to playStill is delivered as every frame (about ten a second) while running.
class ScriptedCamera : public QObject, public Camera {
    Q_OBJECT
public:
    ScriptedCamera();

    bool isAvailable() override { return available_; }
    void start(QObject* context, FrameHandler frames) override;
    void stop() override;
    bool isRunning() const override { return running_; }
    void startRecording(const QString& path, RecordingDone done) override;
    void stopRecording() override;

    void setAvailable(bool available) { available_ = available; }
    // Delivers one frame now, when running and available; answers whether it was delivered.
    bool deliver(const QImage& frame);
    void playStill(const QImage& frame);
    // Recording: the file that stopRecording writes (copied into the path), or none to fail.
    void setRecordingSource(const QString& file) { recordingSource_ = file; }
    int startCount() const { return starts_; }

private:
    QPointer<QObject> context_;
    FrameHandler frames_;
    QImage still_;
    QString recordingSource_;
    QString recordingPath_;
    RecordingDone recordingDone_;
    bool available_ = true;
    bool running_ = false;
    int starts_ = 0;
    int stillTimer_ = 0;

protected:
    void timerEvent(QTimerEvent* event) override;
};

} // namespace svc
