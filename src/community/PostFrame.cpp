/*
 * Computes the rectangles of a post row from sizes measured once. layOut stores the style's
 * address, the row width and the measured name, content, attachment and time sizes; each rectangle
 * getter then works its rectangle out on request. The getters chain downward: content under the
 * name, attachment under the content, time under the attachment or the content, the reply button
 * beside the time and the separator under the button. Every public getter answers an empty
 * rectangle until layOut has run.
 */
#include "community/PostFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

constexpr double kGap = 5;
constexpr double kButtonWidth = 50;
constexpr double kButtonHeight = 20;
// The reply button's top sits this far above the time label's top.
constexpr double kButtonRaise = 2;
constexpr double kHairLine = 0.5;

} // namespace

double PostFrame::screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

ui::Font PostFrame::nameMeasureFont() {
    return ui::Font::systemFontOfSize(16);
}

ui::Font PostFrame::contentMeasureFont() {
    return ui::Font::systemFontOfSize(16);
}

ui::Font PostFrame::timeMeasureFont() {
    return ui::Font::systemFontOfSize(13);
}

ui::Size PostFrame::photoBlockSize(int count) {
    // A negative count gives no block, and more than MaxPhotos gets the block for MaxPhotos.
    const int n = std::clamp(count, 0, MaxPhotos);
    if (n == 0)
        return {0, 0};
    // Example: 3 photos give 2 columns and (3+1)/2 = 2 rows, so 2*100+5 = 205 by 205; 1 photo
    // gives 100 by 100; 2 photos give 205 by 100.
    const int columns = n > 2 ? 2 : n;
    const int rows = (n + 1) / 2;
    return {columns * ThumbnailSide + (columns - 1) * ThumbnailGap,
            rows * ThumbnailSide + (rows - 1) * ThumbnailGap};
}

void PostFrame::layOut(const Style& style, const PostModel& post, double width) {
    // Only the style's address is kept, so the style must stay alive for as long as the frame
    // answers rectangles.
    style_ = &style;
    width_ = width;
    nameSize_ = ui::sizeWithFont(post.creator_name, nameMeasureFont());
    // The content wraps at the row width less contentInset; for a reply on a 375-wide row that is
    // 375-60 = 315.
    contentSize_ = ui::boundingRectWithSize(post.content, {width - style.contentInset, 0},
                                            contentMeasureFont())
                       .size;
    // Video is tested first because showsVideo takes precedence over photos; the square's side is
    // half the width less 20, so a 375-wide row gives 177.5.
    if (post.showsVideo()) {
        const double side = (width - 20) * 0.5;
        media_ = Media::Video;
        mediaSize_ = {side, side};
    } else if (post.showsPhotos()) {
        media_ = Media::Photos;
        mediaSize_ = photoBlockSize(int(post.imgsArryM.size()));
    } else {
        media_ = Media::None;
        mediaSize_ = {};
    }
    timeSize_ = ui::sizeWithFont(post.created_time, timeMeasureFont());
}

ui::Rect PostFrame::avatarF() const {
    if (!style_)
        return {};
    return {kGap, kGap, style_->avatarSide, style_->avatarSide};
}

ui::Rect PostFrame::nameLabelF() const {
    if (!style_)
        return {};
    return {style_->nameOrigin, nameSize_};
}

ui::Rect PostFrame::contentLabelF() const {
    if (!style_)
        return {};
    // A contentY of 0 falls back to 5 points under the name label's bottom.
    const double y = style_->contentY > 0 ? style_->contentY : nameLabelF().maxY() + kGap;
    return {{style_->textX, y}, contentSize_};
}

ui::Rect PostFrame::mediaF() const {
    return {{style_->textX, contentLabelF().maxY() + kGap}, mediaSize_};
}

ui::Rect PostFrame::photoViewF() const {
    return style_ && media_ == Media::Photos ? mediaF() : ui::Rect();
}

ui::Rect PostFrame::videoViewF() const {
    return style_ && media_ == Media::Video ? mediaF() : ui::Rect();
}

ui::Rect PostFrame::timeLabelF() const {
    if (!style_)
        return {};
    // With no attachment the time goes under the content at textX; otherwise it goes under the
    // attachment at mediaTimeX.
    if (media_ == Media::None)
        return {{style_->textX, contentLabelF().maxY() + kGap}, timeSize_};
    return {{style_->mediaTimeX, mediaF().maxY() + kGap}, timeSize_};
}

ui::Rect PostFrame::replyBtnF() const {
    if (!style_)
        return {};
    // Example: a 375-wide reply row puts the 50 by 20 button at x 375-60 = 315, 2 points above the
    // time label's top.
    return {width_ - style_->buttonInset, timeLabelF().minY() - kButtonRaise, kButtonWidth,
            kButtonHeight};
}

ui::Rect PostFrame::separateLineF() const {
    if (!style_)
        return {};
    // The separator starts at the row's left edge, 5 under the button, and is half a point high.
    return {0, replyBtnF().maxY() + kGap, width_ - style_->lineInset, kHairLine};
}
