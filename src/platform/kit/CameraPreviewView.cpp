/*
 * Starts the shared camera when built, and keeps each frame while running_ holds; each frame is
 * stored, repainted and passed to onFrame_. stop, which the destructor also calls, clears the flag
 * and stops the camera once. Painting scales the last frame to cover the view, centred, and crops
 * the overflowing side.
 */
#include "platform/kit/CameraPreviewView.h"

#include "platform/services/Camera.h"

#include <QPainter>

namespace kit {

CameraPreviewView::CameraPreviewView(const ui::Rect& frame, FrameHandler onFrame)
    : ui::View(frame), onFrame_(std::move(onFrame)) {
    setBackgroundColor(ui::Color::blackColor());
    running_ = true;
    svc::Camera::shared().start(this, [this](const QImage& image) {
        if (!running_)
            return;
        frame_ = image;
        update();
        if (onFrame_)
            onFrame_(image);
    });
}

CameraPreviewView::~CameraPreviewView() {
    stop();
}

void CameraPreviewView::stop() {
    if (!running_)
        return;
    running_ = false;
    svc::Camera::shared().stop();
}

// For example, a 640×480 frame in a 390×844 view scales by 844/480 to about 1125×844, at x ≈ −368.
// An empty frame or view gives an empty rect.
QRectF CameraPreviewView::frameRectInView(const QSizeF& frameSize) const {
    const QSizeF view(frame().width(), frame().height());
    if (frameSize.isEmpty() || view.isEmpty())
        return {};
    const QSizeF filled = frameSize.scaled(view, Qt::KeepAspectRatioByExpanding);
    return {(view.width() - filled.width()) / 2, (view.height() - filled.height()) / 2,
            filled.width(), filled.height()};
}

void CameraPreviewView::drawRect(QPainter& painter, const ui::Rect&) {
    if (!frame_.isNull())
        painter.drawImage(frameRectInView(QSizeF(frame_.size())), frame_);
}

} // namespace kit
