/*
 * Builds the me page's first-row cell: a round avatar and a nickname label, both laid out for a
 * 100-point row. Cells come only through cellWithTableView, because the constructor is private.
 */
#include "personal/ProfileIconCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {
constexpr double kAvatarSide = 70;
constexpr double kRowHeight = 100;
} // namespace

ProfileIconCell::ProfileIconCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    // The avatar is 70 points square and sits 15 points from the left, at y = (100 − 70) / 2 = 15,
    // so it is centred in the row; the half-side corner radius makes it a circle.
    AvatarImageView_ =
        new ui::ImageView({15, (kRowHeight - kAvatarSide) / 2, kAvatarSide, kAvatarSide});
    AvatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    AvatarImageView_->setCornerRadius(kAvatarSide / 2);
    AvatarImageView_->setClipsToBounds(true);
    contentView()->addSubview(AvatarImageView_);
    nicknameLabel_ = new ui::Label({100, (kRowHeight - 24) / 2, 180, 24});
    nicknameLabel_->setObjectName(QStringLiteral("nicknameLabel"));
    contentView()->addSubview(nicknameLabel_);
}

ProfileIconCell* ProfileIconCell::cellWithTableView(ui::TableView* tableView) {
    // A dequeued cell is reused only when it is a ProfileIconCell; anything else, or none, gives a
    // new cell.
    if (auto* reused = dynamic_cast<ProfileIconCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return reused;
    return new ProfileIconCell;
}
