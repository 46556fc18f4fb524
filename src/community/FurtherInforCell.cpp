/*
 * Builds a follow-up row's own views once, in the constructor, on top of the shared card.
 * setCellFrame then fills them from a precomputed FurtherInfoCellFrame, and a reused cell receives
 * it again for each new row.
 */
#include "community/FurtherInforCell.h"

#include "common/records/PictureAddress.h"
#include "platform/kit/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr ui::Color kHolderColor = ui::Color::rgb(255, 128, 95);
constexpr int kHolderLines = 2;
} // namespace

FurtherInforCell* FurtherInforCell::cellWithTableView(ui::TableView* tableView) {
    return reusedOrNew<FurtherInforCell>(tableView);
}

FurtherInforCell::FurtherInforCell() : GroupRowCell(ReuseIdentifier) {
    avatarImage_ = new ui::ImageView;
    avatarImage_->setClipsToBounds(true);
    downView()->addSubview(avatarImage_);
    holderLabel_ = addLabel(FurtherInfoCellFrame::holderFont(), kHolderColor);
    holderLabel_->setNumberOfLines(kHolderLines);
    timeLabel_ = addLabel(FurtherInfoCellFrame::timeFont(), ui::Color::lightGrayColor());
    contentLabel_ = addLabel(FurtherInfoCellFrame::contentFont(), ui::Color::blackColor());
    // Any number of lines are allowed here, so the frame's height, cut at 35 by the frame, alone
    // limits the question.
    contentLabel_->setNumberOfLines(0);
}

void FurtherInforCell::setCellFrame(const FurtherInfoCellFrame& frame) {
    frame_ = frame;
    // The shared views go first. The rest are placed inside the down view, in the frame's
    // down-view coordinates.
    placeCard(frame);
    avatarImage_->setFrame(frame.avatarImageF());
    // Half the 40-point side, 20, rounds the avatar; the clipping set in the constructor hides the
    // corners.
    avatarImage_->setCornerRadius(frame.avatarImageF().width() / 2);
    holderLabel_->setFrame(frame.holderLabelF());
    timeLabel_->setFrame(frame.timeLabelF());
    contentLabel_->setFrame(frame.contentLabelF());

    const AskingFurtherInforModel& model = frame.furtherInfor();
    // The bundled placeholder stands in until the avatar's picture loads.
    kit::setImageWithURL(avatarImage_, PictureAddress::avatar(model.avatar),
                         ui::Image::imageNamed(QStringLiteral("moren.jpg")));
    holderLabel_->setText(model.creator_name);
    timeLabel_->setText(model.created_time);
    contentLabel_->setText(model.content);
}
