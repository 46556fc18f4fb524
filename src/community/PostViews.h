#pragma once

#include "community/IWPhotosView.h"
#include "community/PostFrame.h"
#include "community/ReplyButton.h"
#include "community/VideoImageView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The views a reply row and a comment share, made in one place: avatar, name, content, photos,
// video, time, reply button and separator, placed from a post frame and filled from a post.
struct PostViews {
    ui::ImageView* avatarImageView = nullptr;
    ui::Label* nameLabel = nullptr;
    ui::Label* contentLabel = nullptr;
    IWPhotosView* photosView = nullptr;
    VideoImageView* videoView = nullptr;
    ui::Label* timeLabel = nullptr;
    ReplyButton* replyBtn = nullptr;
    ui::View* sepLine = nullptr;

    // Makes them inside `parent`, the avatar with corners of `avatarRadius`.
    void build(ui::View* parent, double avatarRadius);
    // Texts, avatar and attachments; the reply button is hidden on the member's own posts.
    void fill(const PostModel& post, const QString& bbsID);
    // Rectangles from the frame; the attachment view not used gets the empty rectangle.
    void place(const PostFrame& frame, const PostModel& post);

    static QString currentHostId();
};
