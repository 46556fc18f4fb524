#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "rewards/GoldIconDetailCellFrame.h"

// One coin record: what the coins were for, when, and the signed amount with a coin, red for a
// credit and grey for a debit.
class RewardsDetailCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("RewardsDetailCell");

    static RewardsDetailCell* cellWithTableView(ui::TableView* tableView);
    RewardsDetailCell();

    void setDetailCellFrame(const GoldIconDetailCellFrame& frame);

    ui::Label* rewardDetailLabel() const { return rewardDetailLabel_; }
    ui::Label* timeLabel() const { return timeLabel_; }
    ui::Label* numLabel() const { return numLabel_; }
    ui::ImageView* iconImageView() const { return iconImageView_; }

private:
    ui::Label* rewardDetailLabel_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
    ui::Label* numLabel_ = nullptr;
    ui::ImageView* iconImageView_ = nullptr;
    ui::Label* sepLabel_ = nullptr;
};
