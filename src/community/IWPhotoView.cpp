/*
 * Makes a clipped, aspect-filled, tappable thumbnail. setPhoto keeps the photo and loads its
 * thumbnail address, showing a placeholder image until then, and layoutSubviews pins the badge to
 * the bottom-right corner.
 */
#include "community/IWPhotoView.h"

#include "community/DiscussionAddress.h"
#include "platform/kit/ImageCache.h"
#include "platform/ui/Image.h"

IWPhotoView::IWPhotoView(const ui::Rect& frame) : ui::ImageView(frame) {
    setContentMode(ui::ContentMode::ScaleAspectFill);
    setClipsToBounds(true);
    setUserInteractionEnabled(true);
    badge_ = new ui::ImageView(ui::Image::imageNamed(QStringLiteral("timeline_image_gif")));
    addSubview(badge_);
}

void IWPhotoView::setPhoto(const ReplyPhoto& photo, const QString& bbsId, const QString& topID) {
    photo_ = photo;
    kit::setImageWithURL(this, DiscussionAddress::thumbnail(bbsId, topID, photo.filename),
                         ui::Image::imageNamed(QStringLiteral("timeline_image_placeholder")));
}

void IWPhotoView::layoutSubviews() {
    // The badge is sized from its image, so a 20×14 badge in a 100×100 view gets the frame (80,
    // 86, 20, 14).
    const ui::Size badge = badge_->image().size();
    badge_->setFrame({bounds().width() - badge.width, bounds().height() - badge.height, badge.width,
                      badge.height});
}
