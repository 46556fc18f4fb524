/*
 * Keeps the strip's items in two vectors that stay index-aligned: each picture's view and its
 * delete badge. addImage appends to both and removeItem erases the same index from both; each then
 * lays out at once and reports the new list to the delegate. layoutSubviews places the items in a
 * single row, or one still in video mode, with the add button after them and the only-me box and
 * label under the row. The box and the label both flip the same onlyMe flag, while setShow_only_me
 * only shows or hides them.
 */
#include "community/IWComposePhotosView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>
#include <algorithm>

namespace {

constexpr double kGap = 10;
constexpr double kBadgeSide = 15;
// A photo's delete badge stands this far above and past its top-right corner; the photos' row
// starts as far down, so the strip holds the badges whole.
constexpr double kBadgeOverhang = 5;

// With an item at x 10, y 5 and side 81.25, the badge sits at x 81.25, y 0, 15 square: it overlaps
// the corner by 10 and stands out by 5 on each side.
ui::Rect badgeFrame(const ui::Rect& item) {
    return {item.maxX() - kBadgeSide + kBadgeOverhang, item.y() - kBadgeOverhang, kBadgeSide,
            kBadgeSide};
}
constexpr double kPlayIconSide = 40;
constexpr double kBoxSide = 15;
constexpr double kRowGap = 5;

} // namespace

IWComposePhotosView::IWComposePhotosView(const ui::Rect& frame) : ui::View(frame) {
    addImageBtn_ = new ui::Button({}, ui::ButtonType::Custom);
    addImageBtn_->setBackgroundImage(ui::Image::imageNamed(QStringLiteral("compose_AddImage")));
    addImageBtn_->setTitle(QString());
    addImageBtn_->setObjectName(QStringLiteral("composeAddMedia"));
    addSubview(addImageBtn_);

    auto* box = new ui::Button({}, ui::ButtonType::Custom);
    box->setImage(ui::Image::imageNamed(QStringLiteral("OnlyMeCheckBox_unselected")));
    box->setImage(ui::Image::imageNamed(QStringLiteral("OnlyMeCheckBox_selected")),
                  ui::ControlState::Selected);
    // The button's selected state holds the choice; toggleOnlyMe reads it back into onlyMe_.
    box->addTarget([this] { toggleOnlyMe(); }, ui::ControlEvent::TouchUpInside);
    addSubview(box);
    onlyMeBtn_ = box;
    auto* label = new ui::Label;
    label->setText(QStringLiteral("仅主持人可见"));
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(ui::Color::blackColor());
    label->setUserInteractionEnabled(true);
    // Tapping the label toggles the choice just as the box does.
    label->addTapGestureRecognizer([this] { toggleOnlyMe(); });
    addSubview(label);
    onlyMeLabel_ = label;
    // Starts hidden until the topic offers the choice.
    setShow_only_me(0);
}

void IWComposePhotosView::setIsVideoReply(bool video) {
    isVideoReply_ = video;
    // Only the layout changes here; play buttons are attached only to items added while video mode
    // is on.
    setNeedsLayout();
}

void IWComposePhotosView::setShow_only_me(int show) {
    show_only_me_ = show;
    // Any non-zero value shows the box and label; their selection stays as it was.
    onlyMeBtn_->setHidden(show == 0);
    onlyMeLabel_->setHidden(show == 0);
}

void IWComposePhotosView::addImage(const ui::Image& image) {
    // A full strip ignores the picture and tells the delegate nothing.
    if (photosArryM_.size() >= std::size_t(MaxItems))
        return;
    auto* item = new ui::ImageView;
    item->setImage(image);
    item->setContentMode(ui::ContentMode::ScaleAspectFill);
    item->setClipsToBounds(true);
    addSubview(item);
    photosArryM_.push_back(item);
    // The still and its play button both ask the delegate to play. videoPlayBtn_ keeps the latest
    // button, and the layout centres it in the still.
    if (isVideoReply_) {
        item->setUserInteractionEnabled(true);
        item->addTapGestureRecognizer([this] {
            if (auto* d = delegate())
                d->toPlayVideo();
        });
        auto* play = new ui::Button({}, ui::ButtonType::Custom);
        play->setImage(ui::Image::imageNamed(QStringLiteral("VideoPlay")));
        play->addTarget(
            [this] {
                if (auto* d = delegate())
                    d->toPlayVideo();
            },
            ui::ControlEvent::TouchUpInside);
        item->addSubview(play);
        videoPlayBtn_ = play;
    }
    auto* badge = new ui::Button({}, ui::ButtonType::Custom);
    badge->setBackgroundImage(ui::Image::imageNamed(QStringLiteral("photo_delete")));
    // The lambda holds a QPointer, so a tap that comes after the badge is gone does nothing rather
    // than pass a dangling pointer.
    QPointer<ui::Button> guard(badge);
    badge->addTarget(
        [this, guard] {
            if (guard)
                removeItem(guard);
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(badge);
    deleteBtnsArryM_.push_back(badge);
    layoutSubviews();
    reportChange();
}

std::vector<ui::Image> IWComposePhotosView::images() const {
    std::vector<ui::Image> pictures;
    for (const ui::ImageView* item : photosArryM_)
        pictures.push_back(item->image());
    return pictures;
}

void IWComposePhotosView::removeItem(ui::Button* badge) {
    // The badge's index is the item's index, because both vectors grow and shrink together; an
    // unknown badge changes nothing.
    const auto at = std::find(deleteBtnsArryM_.begin(), deleteBtnsArryM_.end(), badge);
    if (at == deleteBtnsArryM_.end())
        return;
    const auto index = at - deleteBtnsArryM_.begin();
    ui::ImageView* item = photosArryM_.at(std::size_t(index));
    photosArryM_.erase(photosArryM_.begin() + index);
    deleteBtnsArryM_.erase(at);
    // Both are deleted at the next turn of the event loop: the badge's tap is over by then.
    item->removeFromSuperview();
    badge->removeFromSuperview();
    layoutSubviews();
    reportChange();
}

void IWComposePhotosView::toggleOnlyMe() {
    // onlyMe_ always mirrors the button's selected state.
    onlyMeBtn_->setSelected(!onlyMeBtn_->isSelected());
    onlyMe_ = onlyMeBtn_->isSelected();
}

void IWComposePhotosView::reportChange() {
    // The delegate is held weakly; without one, the change goes unreported.
    if (auto* d = delegate())
        d->selectedPhotosDidChange(photosArryM_);
}

void IWComposePhotosView::layoutSubviews() {
    const double width = bounds().width();
    // Four squares and five 10-point gaps fill the width: at 375, side = (375 - 50) / 4 = 81.25.
    const double side = (width - 50) / 4;
    double rowTop = 0;
    if (isVideoReply_) {
        const double still = (width - 20) / 2;
        for (std::size_t i = 0; i < photosArryM_.size(); ++i) {
            // Each still is half the width less 20, at (10, 10). At width 375 that is 177.5, so
            // the box row starts at 187.5 + 5 = 192.5.
            const ui::Rect item{kGap, kGap, still, still};
            photosArryM_[i]->setFrame(item);
            deleteBtnsArryM_[i]->setFrame(badgeFrame(item));
            // The play button is the still's subview, so it is centred in the still's own
            // coordinates.
            if (videoPlayBtn_)
                videoPlayBtn_->setFrame({(still - kPlayIconSide) / 2, (still - kPlayIconSide) / 2,
                                         kPlayIconSide, kPlayIconSide});
        }
        addImageBtn_->setFrame({kGap, 0, side, side});
        addImageBtn_->setHidden(!photosArryM_.empty());
        // With no still, the add button, at y 0, sets the row's bottom instead.
        rowTop = photosArryM_.empty() ? addImageBtn_->frame().maxY()
                                      : photosArryM_.front()->frame().maxY();
    } else {
        for (std::size_t i = 0; i < photosArryM_.size(); ++i) {
            const double x = (side + kGap) * double(i % 4) + kGap;
            // With at most four items, i / 4 is always 0, so all items sit in one row 5 points
            // down, which leaves room for the badges.
            const double y = kBadgeOverhang + (side + kGap) * double(i / 4);
            const ui::Rect item{x, y, side, side};
            photosArryM_[i]->setFrame(item);
            deleteBtnsArryM_[i]->setFrame(badgeFrame(item));
        }
        const ui::Rect last = photosArryM_.empty() ? ui::Rect{} : photosArryM_.back()->frame();
        addImageBtn_->setFrame(photosArryM_.empty()
                                   ? ui::Rect{kGap, kBadgeOverhang, side, side}
                                   : ui::Rect{last.maxX() + kGap, last.y(), side, side});
        // The button is hidden once there are four photos, but its frame still sets the row's
        // bottom below.
        addImageBtn_->setHidden(photosArryM_.size() > 3);
        rowTop = addImageBtn_->frame().maxY();
    }
    const double boxTop = rowTop + kRowGap;
    onlyMeBtn_->setFrame({kGap, boxTop, kBoxSide, kBoxSide});
    // The label sits 2 points right of the box and 2 points higher, 100 by 20.
    onlyMeLabel_->setFrame({kGap + kBoxSide + 2, boxTop - 2, 100, 20});
}
