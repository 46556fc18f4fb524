#pragma once

#include "community/AskingFurtherInforModel.h"
#include "community/GroupRowFrame.h"

// Every rectangle of a follow-up row and its height, from the follow-up and the row width: the
// host's avatar, name and time on one line and the question under them, cut at about two lines
// so that the row stays compact. The topic's subject is not shown.
class FurtherInfoCellFrame : public GroupRowFrame {
public:
    static ui::Font holderFont();
    static ui::Font timeFont();
    static ui::Font contentFont();

    void setFurtherInfor(const AskingFurtherInforModel& furtherInfor, double width = screenWidth());
    const AskingFurtherInforModel& furtherInfor() const { return furtherInfor_; }

    ui::Rect avatarImageF() const { return avatarImageF_; }
    ui::Rect holderLabelF() const { return holderLabelF_; }
    ui::Rect timeLabelF() const { return timeLabelF_; }
    ui::Rect contentLabelF() const { return contentLabelF_; }

private:
    AskingFurtherInforModel furtherInfor_;
    ui::Rect avatarImageF_;
    ui::Rect holderLabelF_;
    ui::Rect timeLabelF_;
    ui::Rect contentLabelF_;
};
