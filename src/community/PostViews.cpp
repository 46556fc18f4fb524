/*
 * Builds, fills and places the subviews that replies and comments share, in three separate steps.
 * build makes each view once and adds it to the parent in drawing order. fill puts the post's
 * texts, avatar and attachment into them. place sets their frames from a laid-out PostFrame. build
 * must run first, because fill and place use the pointers it sets.
 */
#include "community/PostViews.h"

#include "common/records/PictureAddress.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageCache.h"
#include "platform/ui/Image.h"

namespace {

constexpr ui::Color kNameColor = ui::Color::rgb(255, 128, 0);
constexpr ui::Color kSeparator = ui::Color::rgb(235, 235, 235);

} // namespace

QString PostViews::currentHostId() {
    // With no stored host id this is empty, which never equals QString::number of a creator, so
    // the reply button then stays visible.
    return ns::UserDefaults::standardUserDefaults().stringForKey(keys::HostId).value_or(QString());
}

void PostViews::build(ui::View* parent, double avatarRadius) {
    avatarImageView = new ui::ImageView;
    avatarImageView->setCornerRadius(avatarRadius);
    // Clipping is what makes the corner radius cut the avatar image.
    avatarImageView->setClipsToBounds(true);
    parent->addSubview(avatarImageView);
    nameLabel = new ui::Label;
    nameLabel->setTextColor(kNameColor);
    nameLabel->setFont(ui::Font::systemFontOfSize(13));
    parent->addSubview(nameLabel);
    contentLabel = new ui::Label;
    contentLabel->setFont(ui::Font::systemFontOfSize(13));
    // Zero lines lets the content wrap over as many lines as the frame measured for it.
    contentLabel->setNumberOfLines(0);
    parent->addSubview(contentLabel);
    photosView = new IWPhotosView;
    parent->addSubview(photosView);
    videoView = new VideoImageView;
    parent->addSubview(videoView);
    timeLabel = new ui::Label;
    timeLabel->setTextColor(ui::Color::colorWithWhite(0.67));
    timeLabel->setFont(ui::Font::systemFontOfSize(11));
    parent->addSubview(timeLabel);
    replyBtn = new ReplyButton;
    parent->addSubview(replyBtn);
    sepLine = new ui::View;
    sepLine->setBackgroundColor(kSeparator);
    parent->addSubview(sepLine);
}

void PostViews::fill(const PostModel& post, const QString& bbsID) {
    nameLabel->setText(post.creator_name);
    contentLabel->setText(post.content);
    timeLabel->setText(post.created_time);
    kit::setImageWithURL(avatarImageView, PictureAddress::avatar(post.avatar),
                         ui::Image::imageNamed(QStringLiteral("HostAvatar")));
    // At most one attachment view shows, because showsVideo and showsPhotos cannot both be true.
    photosView->setHidden(!post.showsPhotos());
    videoView->setHidden(!post.showsVideo());
    // Only the first video is handed on, together with the topic id as text.
    if (post.showsVideo())
        videoView->setReplyVideo(post.videosArryM.front(), bbsID,
                                 QString::number(post.topic().tid));
    else if (post.showsPhotos())
        photosView->setPhotos(post.imgsArryM, bbsID, post.topic());
    // Members do not answer their own posts.
    replyBtn->setHidden(currentHostId() == QString::number(post.creator));
}

void PostViews::place(const PostFrame& frame, const PostModel& post) {
    avatarImageView->setFrame(frame.avatarF());
    nameLabel->setFrame(frame.nameLabelF());
    contentLabel->setFrame(frame.contentLabelF());
    // The attachment view the post does not use gets an empty rectangle as well as being hidden.
    photosView->setFrame(post.showsPhotos() ? frame.photoViewF() : ui::Rect());
    videoView->setFrame(post.showsVideo() ? frame.videoViewF() : ui::Rect());
    timeLabel->setFrame(frame.timeLabelF());
    replyBtn->setFrame(frame.replyBtnF());
    sepLine->setFrame(frame.separateLineF());
}
