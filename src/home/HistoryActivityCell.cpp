/*
 * Builds a reusable row made of a white card holding four labels, and fills the labels from one
 * history record. The constructor only builds the views. setHistoryActivity sets every
 * record-dependent text and colour in both of its branches, so a reused cell keeps nothing from
 * its previous record.
 */
#include "home/HistoryActivityCell.h"

#include "common/widgets/AppColors.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr ui::Color kSuccessGreen = ui::Color::rgb(143, 195, 31);
constexpr ui::Color kGrey = ui::Color::rgb(146, 146, 146);
constexpr int kSuccessStatus = 3;
} // namespace

HistoryActivityCell* HistoryActivityCell::cellWithTableView(ui::TableView* tableView) {
    // A dequeued cell of any other class fails the cast, and a new one is made.
    if (auto* reused = dynamic_cast<HistoryActivityCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return reused;
    return new HistoryActivityCell;
}

HistoryActivityCell::HistoryActivityCell()
    : TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    const double w = ui::Screen::mainScreen().bounds().width();
    contentView()->setBackgroundColor(AppColors::listBackground);
    // The card starts 10 pt down and is 110 high, leaving a 10-pt band of list background above
    // each row's card.
    auto* card = new ui::View({0, 10, w, RowHeight - 10});
    card->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(card);

    subjectLabel_ = new ui::Label({15, 15, w - 110, 20});
    subjectLabel_->setFont(ui::Font::systemFontOfSize(15));
    card->addSubview(subjectLabel_);
    timeLabel_ = new ui::Label({15, 45, w - 110, 16});
    timeLabel_->setFont(ui::Font::systemFontOfSize(12));
    timeLabel_->setTextColor(ui::Color::lightGrayColor());
    card->addSubview(timeLabel_);
    rewardLabel_ = new ui::Label({15, 75, w - 110, 16});
    rewardLabel_->setFont(ui::Font::systemFontOfSize(13));
    card->addSubview(rewardLabel_);
    // The three left labels start at x 15 and end 95 pt from the right edge. The 60-wide result
    // label starts 80 pt from that edge.
    resultLabel_ = new ui::Label({w - 80, 35, 60, 30});
    resultLabel_->setFont(ui::Font::boldSystemFontOfSize(14));
    resultLabel_->setTextAlignment(ui::TextAlignment::Center);
    card->addSubview(resultLabel_);
}

void HistoryActivityCell::setHistoryActivity(const PMHistoryActivity& activity) {
    historyActivity_ = activity;
    resultLabel_->setTextColor(ui::Color::whiteColor());
    resultLabel_->setCornerRadius(10);
    resultLabel_->setClipsToBounds(true);
    // The status text is trimmed and read as a whole number. " 3 " counts as a success, while text
    // that is not a number reads as 0 and takes the failure branch.
    if (activity.status.trimmed().toInt() == kSuccessStatus) {
        resultLabel_->setText(QStringLiteral("成功"));
        resultLabel_->setBackgroundColor(kSuccessGreen);
        // Only an awarded value of 1 reads as paid.
        rewardLabel_->setText(activity.awarded.trimmed().toInt() == 1 ? QStringLiteral("奖励已发")
                                                                      : QStringLiteral("奖励未发"));
        rewardLabel_->setTextColor(kSuccessGreen);
    } else {
        resultLabel_->setText(QStringLiteral("失败"));
        resultLabel_->setBackgroundColor(kGrey);
        rewardLabel_->setText(QStringLiteral("奖励无"));
        rewardLabel_->setTextColor(kGrey);
    }
    subjectLabel_->setText(activity.subject);
    timeLabel_->setText(QStringLiteral("%1 至 %2").arg(activity.start_date, activity.end_date));
}
