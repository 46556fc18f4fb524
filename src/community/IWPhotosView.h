#pragma once

#include "community/IWPhotoView.h"
#include "community/Topic.h"

#include <array>
#include <vector>

// Up to four thumbnails of a post in one or two columns; a tap opens the full photos in the
// photo browser at the tapped one.
class IWPhotosView : public ui::View {
    Q_OBJECT

public:
    explicit IWPhotosView(const ui::Rect& frame = {});

    // Hides the view for no photo; shows the first four otherwise.
    void setPhotos(const std::vector<ReplyPhoto>& photos, const QString& bbsID, const Topic& topic);
    IWPhotoView* photoViewAt(int index) const { return views_.at(std::size_t(index)); }
    int shownCount() const { return shown_; }
    // Opens the browser at the thumbnail.
    void tapPhoto(int index);

private:
    std::array<IWPhotoView*, 4> views_{};
    int shown_ = 0;
    QString bbsID_;
    Topic topic_;
};
