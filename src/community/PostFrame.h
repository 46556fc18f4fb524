#pragma once

#include "community/PostModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <QString>

// The rectangles a reply row and a comment share, computed from the post and the row width
// (a pure computation: no view is made). Texts are measured in the fonts named here, larger
// than the fonts the labels draw with, so that every label has room. A frame keeps only the
// measured sizes and the width; each rectangle follows from them and its kind's style when asked
// for, so that a long list of frames stays small. A frame not laid out yet answers empty
// rectangles.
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

    // Where a kind of post puts its parts.
    struct Style {
        double avatarSide;
        ui::Point nameOrigin;
        // The left edge of the content and the attachment, and of the time under the content.
        double textX;
        // The content's top; 0 puts it 5 points under the name.
        double contentY;
        // How much narrower than the row the content wraps.
        double contentInset;
        // The left edge of the time under an attachment.
        double mediaTimeX;
        // The reply button's left edge, from the row's right edge.
        double buttonInset;
        // How much shorter than the row the separator is.
        double lineInset;
    };

    ui::Rect avatarF() const;
    ui::Rect nameLabelF() const;
    ui::Rect contentLabelF() const;
    ui::Rect photoViewF() const;
    ui::Rect videoViewF() const;
    ui::Rect timeLabelF() const;
    ui::Rect replyBtnF() const;
    ui::Rect separateLineF() const;

protected:
    // Measures the post's name, content, attachment and time for a row `width` wide.
    void layOut(const Style& style, const PostModel& post, double width);
    double width() const { return width_; }
    bool laidOut() const { return style_ != nullptr; }

private:
    enum class Media : unsigned char { None, Photos, Video };

    // The photo block or the video square under the content.
    ui::Rect mediaF() const;

    const Style* style_ = nullptr;
    double width_ = 0;
    ui::Size nameSize_;
    ui::Size contentSize_;
    ui::Size mediaSize_;
    ui::Size timeSize_;
    Media media_ = Media::None;
};
