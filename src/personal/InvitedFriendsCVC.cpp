/*
 * Builds one 100-point tile of the invited-friends grid and fills it from a friend record: the
 * avatar sits centred near the top, with the nickname and the "+coins" line below it. The
 * constructor makes the views once. setMyInvitedFriends only sets the image, the rounding and the
 * texts, so a reused tile just takes new values.
 */
#include "personal/InvitedFriendsCVC.h"

#include "common/records/PictureAddress.h"
#include "common/widgets/AppColors.h"
#include "platform/kit/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kTileSide = 100;
constexpr double kAvatarSide = 50;

ui::Label* centredLabel(ui::View* parent, const ui::Rect& frame, double fontSize,
                        const ui::Color& color) {
    auto* label = new ui::Label(frame);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    parent->addSubview(label);
    return label;
}

} // namespace

InvitedFriendsCVC::InvitedFriendsCVC(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
    setBackgroundColor(ui::Color::whiteColor());
    // x = (100 − 50) / 2 = 25 centres the 50-point avatar across the tile.
    avatarImageView_ =
        new ui::ImageView({(kTileSide - kAvatarSide) / 2, 10, kAvatarSide, kAvatarSide});
    avatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    addSubview(avatarImageView_);
    nameLabel_ = centredLabel(this, {4, 64, kTileSide - 8, 16}, 13, ui::Color::blackColor());
    numLabel_ = centredLabel(this, {4, 80, kTileSide - 8, 16}, 12, AppColors::red);
}

void InvitedFriendsCVC::setMyInvitedFriends(const MyInvitedFriends& friends) {
    myInvitedFriends_ = friends;
    // Half of the 50-point width, 25, rounds the avatar into a circle, and clipping keeps the
    // aspect-filled picture inside it.
    avatarImageView_->setCornerRadius(avatarImageView_->frame().width() / 2);
    avatarImageView_->setClipsToBounds(true);
    // "moren.jpg" is passed as the placeholder image for the avatar address.
    kit::setImageWithURL(avatarImageView_, PictureAddress::avatar(friends.avatar),
                         ui::Image::imageNamed(QStringLiteral("moren.jpg")));
    nameLabel_->setText(friends.nickname);
    // A friend with point 30 shows "+30".
    numLabel_->setText(QStringLiteral("+%1").arg(friends.point));
}
