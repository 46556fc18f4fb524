#pragma once

#include "personal/GoldCoinsFromFriends.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
} // namespace ui

// One 80-point row of the coins earned through friends: the friend's circular avatar and
// nickname, the remark, the time and the amount, with a hair line along the bottom.
class GoldCoinsFromFriendsCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr double RowHeight = 80;
    static inline const QString ReuseIdentifier = QStringLiteral("GoldCoinsFromFriendsCell");

    static GoldCoinsFromFriendsCell* cellWithTableView(ui::TableView* tableView);

    void setGoldCoinsFromFriends(const GoldCoinsFromFriends& record);
    const GoldCoinsFromFriends& goldCoinsFromFriends() const { return record_; }

    ui::ImageView* avatarImageView() const { return avatarImageView_; }
    ui::Label* nameLabel() const { return nameLabel_; }
    ui::Label* inforLabel() const { return inforLabel_; }
    ui::Label* timeLabel() const { return timeLabel_; }
    ui::Label* numOfXCoinsLabel() const { return numOfXCoinsLabel_; }

private:
    GoldCoinsFromFriendsCell();

    GoldCoinsFromFriends record_;
    ui::ImageView* avatarImageView_ = nullptr;
    ui::Label* nameLabel_ = nullptr;
    ui::Label* inforLabel_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
    ui::Label* numOfXCoinsLabel_ = nullptr;
};
