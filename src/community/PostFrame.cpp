#include "community/PostFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

constexpr double kGap = 5;
constexpr double kButtonWidth = 50;
constexpr double kButtonHeight = 20;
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
    const int n = std::clamp(count, 0, MaxPhotos);
    if (n == 0)
        return {0, 0};
    const int columns = n > 2 ? 2 : n;
    const int rows = (n + 1) / 2;
    return {columns * ThumbnailSide + (columns - 1) * ThumbnailGap,
            rows * ThumbnailSide + (rows - 1) * ThumbnailGap};
}

void PostFrame::placeContent(const QString& content, double x, double y, double maxWidth) {
    contentLabelF_ = {{x, y},
                      ui::boundingRectWithSize(content, {maxWidth, 0}, contentMeasureFont()).size};
}

bool PostFrame::placeMedia(const PostModel& post, double x, double width) {
    const ui::Point origin{x, contentLabelF_.maxY() + kGap};
    photoViewF_ = {};
    videoViewF_ = {};
    if (post.showsVideo()) {
        const double side = (width - 20) * 0.5;
        videoViewF_ = {origin, {side, side}};
        return true;
    }
    if (post.showsPhotos()) {
        photoViewF_ = {origin, photoBlockSize(int(post.imgsArryM.size()))};
        return true;
    }
    return false;
}

void PostFrame::placeFooter(const QString& time, double x, double y, double buttonX,
                            double lineWidth) {
    timeLabelF_ = {{x, y}, ui::sizeWithFont(time, timeMeasureFont())};
    replyBtnF_ = {buttonX, y - kButtonRaise, kButtonWidth, kButtonHeight};
    separateLineF_ = {0, replyBtnF_.maxY() + kGap, lineWidth, kHairLine};
}
