/*
 * Shows one coin record in a table row. cellWithTableView reuses a dequeued cell of this class or
 * creates one. The constructor adds the five subviews once. setDetailCellFrame places them with
 * the frames worked out in advance and fills them from the frame's MyRewardModel.
 */
#include "rewards/RewardsDetailCell.h"

#include "common/widgets/AppColors.h"

RewardsDetailCell* RewardsDetailCell::cellWithTableView(ui::TableView* tableView) {
    // dynamic_cast turns a dequeued cell of another class into null, so a new cell is built
    // instead.
    if (auto* reused = dynamic_cast<RewardsDetailCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return reused;
    return new RewardsDetailCell;
}

RewardsDetailCell::RewardsDetailCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    ui::View* content = contentView();
    rewardDetailLabel_ = new ui::Label;
    rewardDetailLabel_->setFont(GoldIconDetailCellFrame::remarkFont());
    rewardDetailLabel_->setTextColor(ui::Color::blackColor());
    // Zero lines lets the remark wrap over as many lines as the frame from GoldIconDetailCellFrame
    // allows.
    rewardDetailLabel_->setNumberOfLines(0);
    content->addSubview(rewardDetailLabel_);
    timeLabel_ = new ui::Label;
    timeLabel_->setFont(GoldIconDetailCellFrame::timeFont());
    timeLabel_->setTextColor(ui::Color::darkGrayColor());
    content->addSubview(timeLabel_);
    numLabel_ = new ui::Label;
    numLabel_->setFont(GoldIconDetailCellFrame::numFont());
    content->addSubview(numLabel_);
    iconImageView_ = new ui::ImageView;
    content->addSubview(iconImageView_);
    sepLabel_ = new ui::Label;
    sepLabel_->setBackgroundColor(ui::Color::lightGrayColor());
    content->addSubview(sepLabel_);
}

void RewardsDetailCell::setDetailCellFrame(const GoldIconDetailCellFrame& frame) {
    const MyRewardModel& model = frame.myreward();
    rewardDetailLabel_->setFrame(frame.rewardDetailLabelF());
    timeLabel_->setFrame(frame.timeLabelF());
    numLabel_->setFrame(frame.numLabelF());
    iconImageView_->setFrame(frame.iconImageF());
    sepLabel_->setFrame(frame.sepLineF());
    rewardDetailLabel_->setText(model.remark);
    timeLabel_->setText(model.add_datetime);
    numLabel_->setText(model.pointStr());
    // A zero amount counts as a credit: only a negative point value gets grey text and
    // "UsedGoldCoinIcon".
    const bool debit = model.point() < 0;
    numLabel_->setTextColor(debit ? ui::Color::lightGrayColor() : AppColors::red);
    iconImageView_->setImage(ui::Image::imageNamed(debit ? QStringLiteral("UsedGoldCoinIcon")
                                                         : QStringLiteral("GoldCoinIcon")));
}
