/*
 * Builds a reusable table row for one discussion group: a background picture with a white, centred
 * title and period, three counter buttons and two hair lines. The constructor makes the subviews
 * once. setCellFrame then places them from a precomputed frame and fills in the texts, so it must
 * run for every row shown. Counter taps go to the delegate with the group the cell holds at that
 * moment.
 */
#include "community/DiscussionGroupCell.h"

#include "common/widgets/AppColors.h"
#include "community/TwoTitleButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {
constexpr double kTimeSize = 13;
constexpr double kCounterTitleSize = 13;

// Returns the label already added to parent; its frame is set later by setCellFrame.
ui::Label* hairLine(ui::View* parent) {
    auto* line = new ui::Label;
    line->setBackgroundColor(AppColors::hairLine);
    parent->addSubview(line);
    return line;
}

ui::Label* whiteCentredLabel(ui::View* parent, const ui::Font& font) {
    auto* label = new ui::Label;
    label->setFont(font);
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    parent->addSubview(label);
    return label;
}
} // namespace

// Reuses a queued cell of this type when the table has one; otherwise makes a new one, which the
// caller must still set up through setCellFrame.
DiscussionGroupCell* DiscussionGroupCell::cellWithTableView(ui::TableView* tableView) {
    if (auto* cell = dynamic_cast<DiscussionGroupCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return cell;
    return new DiscussionGroupCell;
}

DiscussionGroupCell::DiscussionGroupCell()
    : TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::View* content = contentView();
    content->setBackgroundColor(AppColors::band);

    BGImageView_ = new ui::ImageView;
    BGImageView_->setImage(ui::Image::imageNamed(QStringLiteral("DiscussionGroupBG")));
    content->addSubview(BGImageView_);
    titleLabel_ = whiteCentredLabel(content, DiscussionGroupCellFrame::titleFont());
    // No line limit, so a long subject wraps within the frame's height.
    titleLabel_->setNumberOfLines(0);
    timeLabel_ = whiteCentredLabel(content, ui::Font::systemFontOfSize(kTimeSize));

    replyingButton_ =
        counter(QStringLiteral("待回复"), &DiscussionGroupCellDelegate::onClickedRelpyingBtn);
    replyedButton_ =
        counter(QStringLiteral("已回复"), &DiscussionGroupCellDelegate::onClickedRelpiedBtn);
    askingButton_ =
        counter(QStringLiteral("追问"), &DiscussionGroupCellDelegate::onClickedAskingBtn);
    leftSepLineLabel_ = hairLine(content);
    rightSepLineLabel_ = hairLine(content);
}

// Every counter is built the same way; report picks which delegate method a tap calls.
TwoTitleButton*
DiscussionGroupCell::counter(const QString& title,
                             void (DiscussionGroupCellDelegate::*report)(const DiscussionGroup&)) {
    auto* button = new TwoTitleButton;
    button->setBackgroundColor(ui::Color::whiteColor());
    button->setTitle(title);
    button->setTitleColor(ui::Color::lightGrayColor());
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kCounterTitleSize));
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    // The delegate and the group are read at the tap: a reused cell reports its current row.
    button->addTarget(
        [this, report] {
            // With no delegate set, the tap does nothing.
            if (auto* d = delegate())
                (d->*report)(discussionGroup());
        },
        ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(button);
    return button;
}

void DiscussionGroupCell::setCellFrame(const DiscussionGroupCellFrame& frame) {
    frame_ = frame;
    const DiscussionGroup& group = frame.discussionGroup();

    BGImageView_->setFrame(frame.BGImageViewF());
    titleLabel_->setFrame(frame.titleLabelF());
    // Keeps the frame's vertical position but centres the title horizontally over the picture.
    titleLabel_->setCenter({frame.BGImageViewF().center().x, titleLabel_->center().y});
    timeLabel_->setFrame(frame.timeLabelF());
    replyingButton_->setFrame(frame.replyingButtonF());
    leftSepLineLabel_->setFrame(frame.leftSepLineLabelF());
    askingButton_->setFrame(frame.askingButtonF());
    rightSepLineLabel_->setFrame(frame.rightSepLineLabelF());
    replyedButton_->setFrame(frame.replyedButtonF());

    titleLabel_->setText(group.subject);
    // The period shows as the start, a tilde, then the end, both already formatted by the group
    // model.
    timeLabel_->setText(QStringLiteral("%1 ~ %2").arg(group.start_time, group.end_time));
    // The counts go in each counter's subtitle label, beside the fixed title set at construction.
    replyingButton_->subTitleLabel()->setText(QString::number(group.replying));
    askingButton_->subTitleLabel()->setText(QString::number(group.asking));
    replyedButton_->subTitleLabel()->setText(QString::number(group.replied));
}
