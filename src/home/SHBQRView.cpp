/*
 * Draws the scanner screen and runs the scan. initView centres the window, derives the rect of
 * interest, lays grey masks around the window, starts the camera with captureOutput as its frame
 * callback and begins the sweeping line. Each frame is kept for drawRect, which paints it
 * aspect-filled, and is decoded only inside regionOfFrame, the rect of interest mapped into that
 * frame. scanning_ is shared by captureOutput and stopScan; the destructor calls stopScan, so the
 * camera is stopped when the view goes.
 */
#include "home/SHBQRView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/services/Camera.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr double kWindowSide = 200;
constexpr double kLineHeight = 2;
constexpr double kSweepSeconds = 2.0;
constexpr double kMaskAlpha = 0.5;
} // namespace

SHBQRView::SHBQRView(const ui::Rect& frame) : ui::View(frame) {
    initView();
}

SHBQRView::~SHBQRView() {
    stopScan();
}

void SHBQRView::initView() {
    const double w = frame().width();
    const double h = frame().height();
    setBackgroundColor(ui::Color::blackColor());
    // With a 320 x 480 view the window is {60, 140, 200, 200}.
    scanViewFrame_ = {w / 2 - kWindowSide / 2, h / 2 - kWindowSide / 2, kWindowSide, kWindowSide};
    scanView_ = new ui::ImageView(scanViewFrame_);
    scanView_->setImage(ui::Image::imageNamed(QStringLiteral("scanscanBg")));
    scanView_->setBackgroundColor(ui::Color::clearColor());
    addSubview(scanView_);
    // Needs frame() already set, which the constructor's base initialiser provides.
    rectOfInterest_ = rectOfInterestByScanViewRect(scanViewFrame_);

    setOverView();

    // Set before the camera starts, so the first frame is not dropped by captureOutput.
    scanning_ = true;
    svc::Camera::shared().start(this, [this](const QImage& frame) { captureOutput(frame); });
    loopDrawLine();
}

ui::Rect SHBQRView::rectOfInterestByScanViewRect(const ui::Rect& rect) const {
    const double width = frame().width();
    const double height = frame().height();
    // A zero-sized view gives an empty rect instead of dividing by zero.
    if (width <= 0 || height <= 0)
        return {};
    const double w = rect.width();
    const double h = rect.height();
    // Uses only the rect's size and takes it as centred. For 200 x 200 in 320 x 480: {140/480 ≈
    // 0.292, 60/320 = 0.1875, 200/480 ≈ 0.417, 200/320 = 0.625}, with the view's y and height
    // first.
    return {((height - h) / 2) / height, ((width - w) / 2) / width, h / height, w / width};
}

void SHBQRView::setOverView() {
    const double width = frame().width();
    const double height = frame().height();
    const double x = scanViewFrame_.x();
    const double y = scanViewFrame_.y();
    const double w = scanViewFrame_.width();
    const double h = scanViewFrame_.height();
    // Top and bottom span the full width; left and right fill only the window's height between
    // them. For the 320 x 480 example: {0,0,320,140}, {0,140,60,200}, {0,340,320,140},
    // {260,140,60,200}.
    const ui::Rect rects[] = {{0, 0, width, y},
                              {0, y, x, h},
                              {0, y + h, width, height - y - h},
                              {x + w, y, width - x - w, h}};
    for (const ui::Rect& r : rects) {
        auto* mask = new ui::View(r);
        mask->setBackgroundColor(ui::Color::grayColor());
        mask->setAlpha(kMaskAlpha);
        addSubview(mask);
        masks_.push_back(mask);
    }
}

void SHBQRView::loopDrawLine() {
    const ui::Rect top{scanViewFrame_.x(), scanViewFrame_.y(), scanViewFrame_.width(), kLineHeight};
    // The line view is created on the first pass only; later passes reuse it.
    if (!lineView_) {
        lineView_ = new ui::ImageView(top);
        lineView_->setImage(ui::Image::imageNamed(QStringLiteral("scanLine")));
        addSubview(lineView_);
    }
    // Put back at the top before each sweep so the animation always runs top to bottom.
    lineView_->setFrame(top);
    QPointer<ui::ImageView> line = lineView_;
    const ui::Rect bottom{top.x(), scanViewFrame_.maxY() - kLineHeight, top.width(), kLineHeight};
    // The QPointer lets the animation block skip a line view that was deleted during the sweep.
    ui::Animation::animateWithDuration(kSweepSeconds, [line, bottom] {
        if (line)
            line->setFrame(bottom);
    });
    // The sweep starts again from the top every 2 s for as long as the view exists.
    ns::Dispatch::after(kSweepSeconds, this, [this] { loopDrawLine(); });
}

void SHBQRView::stopScan() {
    if (!scanning_)
        return;
    scanning_ = false;
    svc::Camera::shared().stop();
}

QRectF SHBQRView::previewRect(const QSizeF& frameSize) const {
    const QSizeF view(frame().width(), frame().height());
    if (frameSize.isEmpty() || view.isEmpty())
        return {};
    // Aspect fill: a 640 x 480 frame in a 320 x 480 view keeps scale 1, lies at x = -160 and
    // overflows both sides.
    const QSizeF filled = frameSize.scaled(view, Qt::KeepAspectRatioByExpanding);
    return {(view.width() - filled.width()) / 2, (view.height() - filled.height()) / 2,
            filled.width(), filled.height()};
}

QRectF SHBQRView::regionOfFrame(const QSizeF& frameSize) const {
    const QRectF shown = previewRect(frameSize);
    // No frame size or no view size yields an empty region.
    if (shown.isEmpty())
        return {};
    // Back from the camera's exchanged axes to the view's, then into the frame as it is shown.
    const QRectF inView(
        rectOfInterest_.y() * frame().width(), rectOfInterest_.x() * frame().height(),
        rectOfInterest_.height() * frame().width(), rectOfInterest_.width() * frame().height());
    // Continuing the examples: inView {60, 140, 200, 200} against shown {-160, 0, 640, 480} gives
    // {220/640 ≈ 0.344, 140/480 ≈ 0.292, 200/640 ≈ 0.313, 200/480 ≈ 0.417}.
    return {(inView.x() - shown.x()) / shown.width(), (inView.y() - shown.y()) / shown.height(),
            inView.width() / shown.width(), inView.height() / shown.height()};
}

void SHBQRView::captureOutput(const QImage& frame) {
    // Frames that still arrive after stopScan are neither shown nor decoded.
    if (!scanning_)
        return;
    preview_ = frame;
    // Asks for a repaint so drawRect paints the new frame.
    update();
    // The region is recomputed from each frame's own size, so frames whose size changes are still
    // cropped to the window.
    const auto text = scanner_.decode(frame, regionOfFrame(QSizeF(frame.size())));
    if (!text)
        return;
    // Scanning is not stopped here: while scanning_ stays true, every frame that decodes tells the
    // delegate again.
    if (auto* delegate = delegate_.get())
        delegate->qrViewScanResult(this, *text);
}

void SHBQRView::drawRect(QPainter& painter, const ui::Rect&) {
    // Until the first frame arrives nothing is painted, so the black background shows.
    if (preview_.isNull())
        return;
    painter.drawImage(previewRect(QSizeF(preview_.size())), preview_);
}
