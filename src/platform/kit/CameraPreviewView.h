#pragma once

#include "platform/ui/View.h"

#include <QImage>
#include <QRectF>
#include <functional>

namespace kit {

// The camera's picture filling the view (aspect fill, centred); black until a frame comes, and
// for good without a camera. The camera runs from the view's creation until stop or its end;
// each frame is shown and handed to `onFrame` on the main thread.
class CameraPreviewView : public ui::View {
    Q_OBJECT

public:
    using FrameHandler = std::function<void(const QImage& frame)>;

    explicit CameraPreviewView(const ui::Rect& frame, FrameHandler onFrame = {});
    ~CameraPreviewView() override;

    void stop();
    bool isRunning() const { return running_; }
    // The last frame shown; null before the first.
    const QImage& lastFrame() const { return frame_; }
    // Where a frame of the size lies in this view's bounds.
    QRectF frameRectInView(const QSizeF& frameSize) const;

protected:
    void drawRect(QPainter& painter, const ui::Rect& rect) override;

private:
    FrameHandler onFrame_;
    QImage frame_;
    bool running_ = false;
};

} // namespace kit
