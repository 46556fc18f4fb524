#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/WeakDelegate.h"

#include <QPointer>
#include <vector>

namespace ui {
class ImageView;
} // namespace ui

class ComposePhotosDelegate {
public:
    virtual ~ComposePhotosDelegate() = default;
    // The strip's items changed (one added or removed): its image views in order.
    virtual void selectedPhotosDidChange(const std::vector<ui::ImageView*>&) {}
    // The video's still was tapped.
    virtual void toPlayVideo() {}
};

// The composer's media strip: up to four photos in a row with their delete badges and the add
// button after them, or one video's still with its play icon; under them the "仅主持人可见" box
// when the topic offers it.
class IWComposePhotosView : public ui::View {
    Q_OBJECT

public:
    static constexpr int MaxItems = 4;

    explicit IWComposePhotosView(const ui::Rect& frame = {});

    // Set before the first item is added.
    bool isVideoReply() const { return isVideoReply_; }
    void setIsVideoReply(bool video);
    int show_only_me() const { return show_only_me_; }
    void setShow_only_me(int show);
    ComposePhotosDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ComposePhotosDelegate* delegate) { delegate_ = delegate; }

    // Adds a picture (a photo, or the video's still) unless the strip is full.
    void addImage(const ui::Image& image);
    // The pictures of the items, in order.
    std::vector<ui::Image> images() const;

    const std::vector<ui::ImageView*>& photosArryM() const { return photosArryM_; }
    const std::vector<ui::Button*>& deleteBtnsArryM() const { return deleteBtnsArryM_; }
    ui::Button* addImageBtn() const { return addImageBtn_; }
    bool onlyMe() const { return onlyMe_; }
    ui::Button* onlyMeBtn() const { return onlyMeBtn_; }
    ui::Label* onlyMeLabel() const { return onlyMeLabel_; }
    ui::Button* videoPlayBtn() const { return videoPlayBtn_; }

    void layoutSubviews() override;

private:
    void removeItem(ui::Button* badge);
    void toggleOnlyMe();
    void reportChange();

    std::vector<ui::ImageView*> photosArryM_;
    std::vector<ui::Button*> deleteBtnsArryM_;
    ui::Button* addImageBtn_ = nullptr;
    bool onlyMe_ = false;
    int show_only_me_ = 0;
    bool isVideoReply_ = false;
    QPointer<ui::Button> onlyMeBtn_;
    QPointer<ui::Label> onlyMeLabel_;
    QPointer<ui::Button> videoPlayBtn_;
    ui::WeakDelegate<ComposePhotosDelegate> delegate_;
};
