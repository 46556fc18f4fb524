#pragma once

#include "community/PostModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <QString>

// The rectangles a reply row and a comment share, computed from the post and the row width
// (a pure computation: no view is made). Texts are measured in the fonts named here, larger
// than the fonts the labels draw with, so that every label has room.
class PostFrame {
public:
    // At most this many photos show, and the photo block makes room for no more.
    static constexpr int MaxPhotos = 4;
    static constexpr double ThumbnailSide = 100;
    static constexpr double ThumbnailGap = 5;

    static double screenWidth();
    static ui::Font nameMeasureFont();
    static ui::Font contentMeasureFont();
    static ui::Font timeMeasureFont();
    // The size of the block of `count` photos: two columns from three photos on, one row per
    // two photos; (0, 0) for none.
    static ui::Size photoBlockSize(int count);

    ui::Rect avatarF() const { return avatarF_; }
    ui::Rect nameLabelF() const { return nameLabelF_; }
    ui::Rect contentLabelF() const { return contentLabelF_; }
    ui::Rect photoViewF() const { return photoViewF_; }
    ui::Rect videoViewF() const { return videoViewF_; }
    ui::Rect timeLabelF() const { return timeLabelF_; }
    ui::Rect replyBtnF() const { return replyBtnF_; }
    ui::Rect separateLineF() const { return separateLineF_; }

protected:
    // The content at (x, y) wrapped at `maxWidth`.
    void placeContent(const QString& content, double x, double y, double maxWidth);
    // The photo block or the video square under the content, when the post shows one; answers
    // whether it does. Whichever is not shown gets the empty rectangle.
    bool placeMedia(const PostModel& post, double x, double width);
    // The time label at (x, y), the reply button at `buttonX` beside it and the separator of
    // `lineWidth` under the button.
    void placeFooter(const QString& time, double x, double y, double buttonX, double lineWidth);

    ui::Rect avatarF_;
    ui::Rect nameLabelF_;
    ui::Rect contentLabelF_;
    ui::Rect photoViewF_;
    ui::Rect videoViewF_;
    ui::Rect timeLabelF_;
    ui::Rect replyBtnF_;
    ui::Rect separateLineF_;
};
