/*
 * Builds one reward row. The private constructor lays out the views once. cellWithTableView
 * returns a dequeued cell under ReuseIdentifier when one exists and a new cell otherwise.
 * setGoldCoinsFromFriends stores the record and fills every view from it, so a reused cell shows
 * only its new record.
 */
#include "personal/GoldCoinsFromFriendsCell.h"

#include "common/records/PictureAddress.h"
#include "common/widgets/AppColors.h"
#include "platform/kit/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {

constexpr double kAvatarSide = 50;
constexpr double kMargin = 15;
constexpr double kAmountWidth = 80;

ui::Label* label(ui::View* parent, const ui::Rect& frame, double fontSize, const ui::Color& color) {
    auto* label = new ui::Label(frame);
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(color);
    parent->addSubview(label);
    return label;
}

} // namespace

GoldCoinsFromFriendsCell::GoldCoinsFromFriendsCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    const double w = ui::Screen::mainScreen().bounds().width();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::View* content = contentView();
    content->setBackgroundColor(ui::Color::whiteColor());
    avatarImageView_ =
        new ui::ImageView({kMargin, (RowHeight - kAvatarSide) / 2, kAvatarSide, kAvatarSide});
    avatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    content->addSubview(avatarImageView_);
    // The text column starts at 15 + 50 + 10 = 75. Its width is w − 75 − 80 − 15 = w − 170, so a
    // 320-point screen gives 150 points, with the amount on the right.
    const double textX = kMargin + kAvatarSide + 10;
    const double textWidth = w - textX - kAmountWidth - kMargin;
    nameLabel_ = label(content, {textX, 12, textWidth, 18}, 15, ui::Color::blackColor());
    inforLabel_ = label(content, {textX, 32, textWidth, 16}, 12, ui::Color::darkGrayColor());
    timeLabel_ = label(content, {textX, 52, textWidth, 16}, 12, ui::Color::lightGrayColor());
    // The amount label ends 15 points from the right edge and right-aligns its text, so "+5" and
    // "+500" end on the same line.
    numOfXCoinsLabel_ =
        label(content, {w - kMargin - kAmountWidth, 30, kAmountWidth, 20}, 16, AppColors::red);
    numOfXCoinsLabel_->setTextAlignment(ui::TextAlignment::Right);

    // The 0.5-point line sits at y 79.5, on the last half point of the 80-point row.
    auto* line = new ui::Label({0, RowHeight - 0.5, w, 0.5});
    line->setBackgroundColor(AppColors::hairLine);
    content->addSubview(line);
}

GoldCoinsFromFriendsCell* GoldCoinsFromFriendsCell::cellWithTableView(ui::TableView* tableView) {
    // A dequeued cell of another class fails the cast, and a new cell is made instead.
    if (auto* reused = dynamic_cast<GoldCoinsFromFriendsCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return reused;
    return new GoldCoinsFromFriendsCell;
}

void GoldCoinsFromFriendsCell::setGoldCoinsFromFriends(const GoldCoinsFromFriends& record) {
    record_ = record;
    // A corner radius of half the 50-point width, 25, clips the avatar to a circle.
    avatarImageView_->setCornerRadius(avatarImageView_->frame().width() / 2);
    avatarImageView_->setClipsToBounds(true);
    // "moren.jpg" is the image passed with the address, for the avatar view to show in place of
    // the loaded picture.
    kit::setImageWithURL(avatarImageView_, PictureAddress::avatar(record.avatar),
                         ui::Image::imageNamed(QStringLiteral("moren.jpg")));
    nameLabel_->setText(record.nickname);
    inforLabel_->setText(record.remark);
    timeLabel_->setText(record.add_datetime);
    // The amount always gets a plus sign. A point of 5 shows "+5", and 0 shows "+0".
    numOfXCoinsLabel_->setText(QStringLiteral("+%1").arg(record.point));
}
