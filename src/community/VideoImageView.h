#pragma once

#include "community/ReplyVideo.h"
#include "platform/ui/ImageView.h"

#include <QUrl>

// A post's video: its still with a play icon; a tap plays it in the movie player.
class VideoImageView : public ui::View {
    Q_OBJECT

public:
    explicit VideoImageView(const ui::Rect& frame = {});

    void setReplyVideo(const ReplyVideo& video, const QString& bbsId, const QString& topID);
    QUrl urlForVideo() const { return urlForVideo_; }
    ui::ImageView* videoShot() const { return videoShot_; }
    ui::ImageView* videoPlay() const { return videoPlay_; }
    // Presents the player from the topmost presented screen.
    void play();

protected:
    void layoutSubviews() override;

private:
    ui::ImageView* videoShot_ = nullptr;
    ui::ImageView* videoPlay_ = nullptr;
    QUrl urlForVideo_;
};
