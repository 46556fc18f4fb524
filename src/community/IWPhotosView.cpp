/*
 * Keeps four thumbnail views made once in the constructor and reused. setPhotos shows, places and
 * fills only the first shown_ of them. tapPhoto builds full-size addresses from those same views'
 * photos.
 */
#include "community/IWPhotosView.h"

#include "community/DiscussionAddress.h"
#include "community/PostFrame.h"
#include "platform/kit/PhotoBrowser.h"

#include <algorithm>

namespace {
// Distance between the origins of neighbouring thumbnails, across and down.
constexpr double kStep = 110;
} // namespace

IWPhotosView::IWPhotosView(const ui::Rect& frame) : ui::View(frame) {
    // Each view's tag and the index its tap reports equal its slot in views_.
    for (int i = 0; i < int(views_.size()); ++i) {
        auto* view = new IWPhotoView;
        view->setTag(i);
        view->setHidden(true);
        view->addTapGestureRecognizer([this, i] { tapPhoto(i); });
        addSubview(view);
        views_[std::size_t(i)] = view;
    }
}

void IWPhotosView::setPhotos(const std::vector<ReplyPhoto>& photos, const QString& bbsID,
                             const Topic& topic) {
    bbsID_ = bbsID;
    topic_ = topic;
    shown_ = std::min(int(photos.size()), PostFrame::MaxPhotos);
    setHidden(shown_ == 0);
    // Three or four photos take two columns, so the third lands at (0, 110). One or two photos sit
    // in one row. The max with 1 keeps i % columns from dividing by zero when nothing is shown.
    const int columns = shown_ > 2 ? 2 : std::max(shown_, 1);
    const QString topID = QString::number(topic.tid);
    for (int i = 0; i < int(views_.size()); ++i) {
        IWPhotoView* view = views_[std::size_t(i)];
        view->setHidden(i >= shown_);
        if (i >= shown_)
            continue;
        view->setFrame({(i % columns) * kStep, (i / columns) * kStep, PostFrame::ThumbnailSide,
                        PostFrame::ThumbnailSide});
        view->setPhoto(photos[std::size_t(i)], bbsID, topID);
    }
}

void IWPhotosView::tapPhoto(int index) {
    // Taps on a slot past shown_ are ignored.
    if (index < 0 || index >= shown_)
        return;
    std::vector<QUrl> urls;
    std::vector<ui::ImageView*> sources;
    const QString topID = QString::number(topic_.tid);
    for (int i = 0; i < shown_; ++i) {
        urls.push_back(
            DiscussionAddress::media(bbsID_, topID, views_[std::size_t(i)]->photo().filename));
        sources.push_back(views_[std::size_t(i)]);
    }
    kit::PhotoBrowser::show(std::move(urls), index, sources);
}
