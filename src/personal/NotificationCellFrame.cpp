/*
 * Precomputes every subview rectangle and the row height of a notification cell from its record
 * and a width. Text is measured with unlimited height, so a long text makes the card taller. The
 * boxes stack from the title downwards, each kGap below the one above it.
 */
#include "personal/NotificationCellFrame.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kCardTop = 15;
constexpr double kTextX = 40;
constexpr double kGap = 5;
constexpr double kBottomGap = 15;
constexpr double kUnlimited = 1e7;

ui::Size measure(const QString& text, const ui::Font& font, double maxWidth) {
    return ui::boundingRectWithSize(text, {maxWidth, kUnlimited}, font).size;
}

} // namespace

double NotificationCellFrame::screenWidth() {
    return ui::Screen::mainScreen().bounds().width();
}

void NotificationCellFrame::setPmNoti(const PMNotification& notification, double width) {
    pmNoti_ = notification;
    const double w = width;
    const bool announcement = isAnnouncement();

    topSepLineLabelF_ = {0, kCardTop - 0.5, w, 0.5};
    loudSpeakerImageF_ = {15, 15, 15, 15};
    notiTitleLabelF_ = {{kTextX, 13},
                        measure(notification.title, titleFont(), announcement ? w - 55 : w - 75)};
    deleteBtnF_ = {w - 45, 0, 30, 30};
    timeLabelF_ = {{kTextX, notiTitleLabelF_.maxY() + kGap},
                   measure(notification.time, timeFont(), w / 2)};
    descLabelF_ = {{kTextX, timeLabelF_.maxY() + kGap},
                   measure(notification.alert, descFont(), w - 55)};
    double lineY = 0;
    if (announcement) {
        toDetailViewLabelF_ = {kTextX, descLabelF_.maxY() + kGap, 60, 15};
        arrowToRightF_ = {toDetailViewLabelF_.maxX() + 1, descLabelF_.maxY() + 8, 6, 10};
        lineY = toDetailViewLabelF_.maxY() + kBottomGap;
    } else {
        // These are cleared so that a frame reused for a plain notification keeps no announcement
        // rectangles.
        toDetailViewLabelF_ = {};
        arrowToRightF_ = {};
        lineY = descLabelF_.maxY() + kBottomGap;
    }
    downSepLineLabelF_ = {0, lineY, w, 0.5};
    // For a lineY of 100, the separator ends at 100.5 and the card is 101 tall from y 15, which
    // makes the cell 116 tall.
    downViewF_ = {0, kCardTop, w, downSepLineLabelF_.maxY() + 0.5};
    cellHeight_ = downViewF_.maxY();
}
