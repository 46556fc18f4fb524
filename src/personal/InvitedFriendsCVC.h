/*
 * Declares the grid tile, which keeps the last friend record it was given beside its avatar view
 * and two labels.
 */
#pragma once

#include "personal/MyInvitedFriends.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One tile of the invited-friends grid: the friend's circular avatar, nickname and coins.
class InvitedFriendsCVC : public ui::CollectionViewCell {
    Q_OBJECT

public:
    explicit InvitedFriendsCVC(const ui::Rect& frame = {});

    void setMyInvitedFriends(const MyInvitedFriends& friends);
    const MyInvitedFriends& myInvitedFriends() const { return myInvitedFriends_; }

    ui::ImageView* avatarImageView() const { return avatarImageView_; }
    ui::Label* nameLabel() const { return nameLabel_; }
    ui::Label* numLabel() const { return numLabel_; }

private:
    // A copy of the record last passed to setMyInvitedFriends, and a default record before that.
    MyInvitedFriends myInvitedFriends_;
    ui::ImageView* avatarImageView_ = nullptr;
    ui::Label* nameLabel_ = nullptr;
    ui::Label* numLabel_ = nullptr;
};
