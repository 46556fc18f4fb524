/*
 * Shows a post's video as a still with a centred play icon. setReplyVideo loads the snapshot and
 * stores the film's address, both built from the group and topic ids. A tap on either image
 * presents the stored address in the movie player.
 */
#include "community/VideoImageView.h"

#include "community/DiscussionAddress.h"
#include "platform/kit/ImageCache.h"
#include "platform/services/MoviePlayer.h"
#include "platform/ui/Image.h"

#include <QImage>

namespace {

constexpr double kPlaySide = 40;

// A 1×1 dark grey image, stretched by aspect fill over the whole still while the snapshot loads.
ui::Image stillPlaceholder() {
    QImage pixels(1, 1, QImage::Format_RGB32);
    pixels.fill(QColor(68, 68, 68));
    return ui::Image(pixels);
}

} // namespace

VideoImageView::VideoImageView(const ui::Rect& frame) : ui::View(frame) {
    videoShot_ = new ui::ImageView;
    videoShot_->setContentMode(ui::ContentMode::ScaleAspectFill);
    videoShot_->setClipsToBounds(true);
    videoShot_->addTapGestureRecognizer([this] { play(); });
    addSubview(videoShot_);
    videoPlay_ = new ui::ImageView(ui::Image::imageNamed(QStringLiteral("VideoPlay")));
    // Until a video is set, only the still is shown.
    videoPlay_->setHidden(true);
    videoPlay_->addTapGestureRecognizer([this] { play(); });
    addSubview(videoPlay_);
}

void VideoImageView::setReplyVideo(const ReplyVideo& video, const QString& bbsId,
                                   const QString& topID) {
    videoPlay_->setHidden(false);
    kit::setImageWithURL(videoShot_, DiscussionAddress::media(bbsId, topID, video.snapshot),
                         stillPlaceholder());
    // The stored address is what play presents, so a tap before this call presents an empty URL.
    urlForVideo_ = DiscussionAddress::media(bbsId, topID, video.filename);
}

void VideoImageView::layoutSubviews() {
    const ui::Rect b = bounds();
    videoShot_->setFrame(b);
    // A 200×120 view puts the 40-point icon at (80, 40).
    videoPlay_->setFrame(
        {(b.width() - kPlaySide) / 2, (b.height() - kPlaySide) / 2, kPlaySide, kPlaySide});
}

void VideoImageView::play() {
    svc::MoviePlayerViewController::presentFromTopmost(urlForVideo_);
}
