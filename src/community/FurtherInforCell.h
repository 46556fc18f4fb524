/*
 * A table row for one follow-up. Tables get it through cellWithTableView, which reuses a queued
 * cell under ReuseIdentifier or makes a new one, and fill it with setCellFrame; the getters then
 * read the stored frame's model.
 */
#pragma once

#include "community/FurtherInfoCellFrame.h"
#include "community/GroupRowCell.h"

// A follow-up row of a group's page: the host's round avatar, name and time, and the question.
class FurtherInforCell : public GroupRowCell {
    Q_OBJECT

public:
    // The key under which the table keeps spare rows of this kind.
    static inline const QString ReuseIdentifier = QStringLiteral("FurtherInforCell");

    static FurtherInforCell* cellWithTableView(ui::TableView* tableView);
    FurtherInforCell();

    void setCellFrame(const FurtherInfoCellFrame& frame);
    const FurtherInfoCellFrame& cellFrame() const { return frame_; }
    const AskingFurtherInforModel& furtherInfor() const { return frame_.furtherInfor(); }

    ui::ImageView* avatarImage() const { return avatarImage_; }
    ui::Label* holderLabel() const { return holderLabel_; }
    ui::Label* timeLabel() const { return timeLabel_; }
    ui::Label* contentLabel() const { return contentLabel_; }

private:
    // Kept by value, so cellFrame and furtherInfor stay valid after the caller's frame is gone.
    FurtherInfoCellFrame frame_;
    ui::ImageView* avatarImage_ = nullptr;
    ui::Label* holderLabel_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
    ui::Label* contentLabel_ = nullptr;
};
