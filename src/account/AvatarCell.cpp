/*
 * Builds the account page's avatar row cell and gives back a reused one when the table has one
 * waiting.
 */
#include "account/AvatarCell.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
const QString kReuseIdentifier = QStringLiteral("AvatarCell");
}

AvatarCell::AvatarCell() : ui::TableViewCell(ui::TableViewCellStyle::Value1, kReuseIdentifier) {
    const double W = ui::Screen::mainScreen().bounds().width();
    // The picture's left edge is 105 points in from the right edge, so a 70-point picture ends 35
    // points short of it; on a 375-point screen it spans 270 to 340.
    auto* avatar = new ui::ImageView({W - 105, 5, AvatarSize, AvatarSize});
    // A radius of half the side (35), with clipping, makes the square picture round.
    avatar->setCornerRadius(AvatarSize / 2);
    avatar->setClipsToBounds(true);
    avatar->setContentMode(ui::ContentMode::ScaleAspectFill);
    contentView()->addSubview(avatar);
    avatarImageView_ = avatar;
}

AvatarCell* AvatarCell::cellWithTableView(ui::TableView* tableView) {
    // The cast turns a dequeued cell of any other class into null, and then a new cell is made.
    if (auto* cell = dynamic_cast<AvatarCell*>(
            tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return new AvatarCell();
}
