/*
 * ImageView draws one image per paint, chosen by shownImage(): the current animation frame while
 * its timer runs, else the highlighted image when highlighted and not null, else the plain image.
 * Every setter stores its value and schedules a repaint. Animation runs on a QTimer the view
 * creates on the first start; each tick moves frame_ forward, and frames that come from a source
 * are only made when animationFrame() first reaches them. drawRect places the image with
 * imageRectFor() under the content mode, and may clip to rounded corners and darken the result.
 */
#include "platform/ui/ImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) {
    // Touches pass through to the views behind unless user interaction is turned on later.
    setUserInteractionEnabled(false);
}

// The frame is the image's size in points, at origin zero.
ImageView::ImageView(const Image& image) : ImageView(Rect{{0, 0}, image.size()}) {
    image_ = image;
}

void ImageView::setImage(const Image& image) {
    image_ = image;
    update();
}

void ImageView::setHighlightedImage(const Image& image) {
    highlightedImage_ = image;
    update();
}

void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    mode_ = mode;
    update();
}

void ImageView::setDimmed(bool dimmed) {
    dimmed_ = dimmed;
    update();
}

void ImageView::setAnimationImages(const QList<Image>& images) {
    // Without a source, animationFrame() returns the list entries as given and does not look at
    // framesMade_.
    frameSource_ = nullptr;
    frames_ = images;
    frame_ = 0;
    update();
}

void ImageView::setAnimationImages(int count, std::function<Image(int)> frameAt) {
    frameSource_ = std::move(frameAt);
    // The list holds null placeholders until frames are made. A negative count gives no frames, so
    // startAnimating() does nothing.
    frames_ = QList<Image>(std::max(0, count));
    framesMade_.assign(std::size_t(frames_.size()), false);
    frame_ = 0;
    update();
}

const Image& ImageView::animationFrame(int index) const {
    // Each index is made at most once. The index must lie within 0 to count - 1.
    if (frameSource_ && !framesMade_[std::size_t(index)]) {
        frames_[index] = frameSource_(index);
        framesMade_[std::size_t(index)] = true;
    }
    return frames_.at(index);
}

const QList<Image>& ImageView::animationImages() const {
    // Makes every frame that is still missing, so the returned list has no placeholders.
    for (int i = 0; i < frames_.size(); ++i)
        animationFrame(i);
    return frames_;
}

void ImageView::startAnimating() {
    if (frames_.isEmpty())
        return;
    if (!timer_) {
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, &ImageView::advanceFrame);
    }
    // With no duration set, the animation runs at 30 frames a second. For example, 10 frames last
    // 1/3 s, giving a 33 ms interval; 4 frames over 2 s give 500 ms. The interval never drops
    // below 1 ms.
    const double total = duration_ > 0 ? duration_ : frames_.size() / 30.0;
    timer_->setInterval(std::max(1, int(total * 1000 / frames_.size())));
    frame_ = 0;
    ticks_ = 0;
    timer_->start();
    update();
}

void ImageView::stopAnimating() {
    if (timer_)
        timer_->stop();
    update();
}

bool ImageView::isAnimating() const {
    return timer_ && timer_->isActive();
}

void ImageView::advanceFrame() {
    ++ticks_;
    // ticks_ counts the frames shown since the start. With 5 frames and a repeat count of 2, tick
    // 10 stops the animation after frames 0 to 4 have each shown twice.
    if (repeatCount_ > 0 && ticks_ >= repeatCount_ * frames_.size()) {
        stopAnimating();
        return;
    }
    frame_ = ticks_ % int(frames_.size());
    update();
}

Image ImageView::shownImage() const {
    // The animation takes precedence over the highlight. Once stopped, the view falls back to the
    // static images.
    if (isAnimating() && !frames_.isEmpty())
        return animationFrame(frame_);
    if (highlighted_ && !highlightedImage_.isNull())
        return highlightedImage_;
    return image_;
}

Size ImageView::sizeThatFits(const Size&) const {
    // Ignores the offered size and answers the plain image's size, not the highlighted image's or
    // a frame's.
    return image_.size();
}

Rect ImageView::imageRectFor(const Size& s, const Rect& b, ContentMode mode) {
    switch (mode) {
    case ContentMode::ScaleToFill:
        return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // An image with no area cannot be scaled, so it fills the bounds.
        if (s.width <= 0 || s.height <= 0)
            return b;
        const double sx = b.width() / s.width;
        const double sy = b.height() / s.height;
        // Fit takes the smaller factor and fill the larger. A 100x50 image in 200x200 bounds gives
        // factors 2 and 4: fit draws 200x100 at y 50, and fill draws 400x200 at x -100.
        const double k = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const double w = s.width * k;
        const double h = s.height * k;
        return {b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h};
    }
    default:
        break;
    }
    // The other modes keep the image's size: it is centred, and then one or both axes are pinned
    // to an edge. An image larger than the bounds gets negative offsets and spills over.
    double x = b.x() + (b.width() - s.width) / 2;
    double y = b.y() + (b.height() - s.height) / 2;
    if (mode == ContentMode::Left || mode == ContentMode::TopLeft ||
        mode == ContentMode::BottomLeft)
        x = b.x();
    if (mode == ContentMode::Right || mode == ContentMode::TopRight ||
        mode == ContentMode::BottomRight)
        x = b.maxX() - s.width;
    if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight)
        y = b.y();
    if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft ||
        mode == ContentMode::BottomRight)
        y = b.maxY() - s.height;
    return {x, y, s.width, s.height};
}

void ImageView::drawRect(QPainter& painter, const Rect& rect) {
    const Image image = shownImage();
    if (image.isNull())
        return;
    // Drawing is in the view's own coordinates; the origin of rect is not used.
    const Rect local{0, 0, rect.width(), rect.height()};
    if (clipsToBounds() && cornerRadius() > 0) {
        QPainterPath clip;
        clip.addRoundedRect(local.toQRectF(), cornerRadius(), cornerRadius());
        painter.setClipPath(clip);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // For a PNG that is still decoding, toQImage() waits for the pixels, or decodes them here.
    painter.drawImage(imageRectFor(image.size(), local, mode_).toQRectF(), image.toQImage());
    // The darkening covers the whole view, not just the image rectangle.
    if (dimmed_)
        painter.fillRect(local.toQRectF(), QColor(0, 0, 0, 90));
}

} // namespace ui
