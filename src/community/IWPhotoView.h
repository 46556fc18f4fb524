#pragma once

#include "community/ReplyPhoto.h"
#include "platform/ui/ImageView.h"

// One thumbnail of a post's photos, from the image host, with the photo badge in its corner.
class IWPhotoView : public ui::ImageView {
    Q_OBJECT

public:
    explicit IWPhotoView(const ui::Rect& frame = {});

    void setPhoto(const ReplyPhoto& photo, const QString& bbsId, const QString& topID);
    const ReplyPhoto& photo() const { return photo_; }

protected:
    void layoutSubviews() override;

private:
    ReplyPhoto photo_;
    ui::ImageView* badge_ = nullptr;
};
