#pragma once

#include "common/records/PMNotification.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

// Every rectangle of a notification row (a stored notification or an announcement) and the row's
// height, computed from the record and the row width when the record is set. An announcement
// (a record with a `news_id`) has no delete button but a "查看详情" line with an arrow.
class NotificationCellFrame {
public:
    static ui::Font titleFont() { return ui::Font::systemFontOfSize(15); }
    static ui::Font timeFont() { return ui::Font::systemFontOfSize(13); }
    static ui::Font descFont() { return ui::Font::systemFontOfSize(14); }

    void setPmNoti(const PMNotification& notification, double width = screenWidth());
    const PMNotification& pmNoti() const { return pmNoti_; }
    bool isAnnouncement() const { return !pmNoti_.news_id.isNull(); }

    ui::Rect topSepLineLabelF() const { return topSepLineLabelF_; }
    ui::Rect downViewF() const { return downViewF_; }
    ui::Rect loudSpeakerImageF() const { return loudSpeakerImageF_; }
    ui::Rect notiTitleLabelF() const { return notiTitleLabelF_; }
    ui::Rect deleteBtnF() const { return deleteBtnF_; }
    ui::Rect timeLabelF() const { return timeLabelF_; }
    ui::Rect descLabelF() const { return descLabelF_; }
    ui::Rect toDetailViewLabelF() const { return toDetailViewLabelF_; }
    ui::Rect arrowToRightF() const { return arrowToRightF_; }
    ui::Rect downSepLineLabelF() const { return downSepLineLabelF_; }
    double cellHeight() const { return cellHeight_; }

    static double screenWidth();

private:
    PMNotification pmNoti_;
    ui::Rect topSepLineLabelF_;
    ui::Rect downViewF_;
    ui::Rect loudSpeakerImageF_;
    ui::Rect notiTitleLabelF_;
    ui::Rect deleteBtnF_;
    ui::Rect timeLabelF_;
    ui::Rect descLabelF_;
    ui::Rect toDetailViewLabelF_;
    ui::Rect arrowToRightF_;
    ui::Rect downSepLineLabelF_;
    double cellHeight_ = 0;
};
