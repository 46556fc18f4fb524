/*
 * Builds the notification row and fills it from a precomputed NotificationCellFrame. The
 * constructor creates every subview once. setCellFrame only places the subviews at the frame's
 * rectangles and sets their texts, so a reused cell takes new content without being rebuilt. The
 * delete button opens a confirming alert with this cell as its delegate. On confirmation the
 * record is removed from the notification store, and the cell's delegate is told only if a record
 * was really removed.
 */
#include "personal/NotificationCell.h"

#include "common/records/PMNotificationTool.h"
#include "common/widgets/AppColors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

ui::Label* makeLabel(ui::View* parent, const ui::Font& font, const ui::Color& color) {
    auto* label = new ui::Label;
    label->setFont(font);
    label->setTextColor(color);
    // Zero lines lets a label wrap onto as many lines as its measured frame holds; the time label
    // is set back to one line.
    label->setNumberOfLines(0);
    parent->addSubview(label);
    return label;
}

// A hair line is a label used only for its background colour.
ui::Label* line(ui::View* parent) {
    auto* label = new ui::Label;
    label->setBackgroundColor(AppColors::hairLine);
    parent->addSubview(label);
    return label;
}

} // namespace

NotificationCell::NotificationCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, ReuseIdentifier) {
    contentView()->setBackgroundColor(AppColors::band);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    topSepLineLabel_ = line(contentView());
    downView_ = new ui::View;
    downView_->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(downView_);

    loudSpeakerImage_ =
        new ui::ImageView(ui::Image::imageNamed(QStringLiteral("Notification_LoudSpeaker")));
    downView_->addSubview(loudSpeakerImage_);
    notiTitleLabel_ =
        makeLabel(downView_, NotificationCellFrame::titleFont(), ui::Color::blackColor());
    deleteBtn_ = new ui::Button;
    deleteBtn_->setImage(ui::Image::imageNamed(QStringLiteral("Notification_Delete")));
    deleteBtn_->setObjectName(QStringLiteral("deleteBtn"));
    deleteBtn_->addTarget([this] { DeleteBtnPress(); }, ui::ControlEvent::TouchUpInside);
    downView_->addSubview(deleteBtn_);
    timeLabel_ =
        makeLabel(downView_, NotificationCellFrame::timeFont(), ui::Color::lightGrayColor());
    timeLabel_->setNumberOfLines(1);
    descLabel_ =
        makeLabel(downView_, NotificationCellFrame::descFont(), ui::Color::lightGrayColor());
    toDetailViewLabel_ = makeLabel(downView_, ui::Font::systemFontOfSize(14), AppColors::red);
    toDetailViewLabel_->setText(QStringLiteral("查看详情"));
    arrowToRight_ = new ui::ImageView(ui::Image::imageNamed(QStringLiteral("ArrowToRight")));
    downView_->addSubview(arrowToRight_);
    downSepLineLabel_ = line(downView_);
}

NotificationCell* NotificationCell::cellWithTableView(ui::TableView* tableView) {
    // A queued cell with this identifier is reused. dynamic_cast gives null for a cell of any
    // other type, and a new cell is made in that case.
    if (auto* reused = dynamic_cast<NotificationCell*>(
            tableView->dequeueReusableCellWithIdentifier(ReuseIdentifier)))
        return reused;
    return new NotificationCell;
}

void NotificationCell::setCellFrame(const NotificationCellFrame& frame) {
    cellFrame_ = frame;
    topSepLineLabel_->setFrame(frame.topSepLineLabelF());
    downView_->setFrame(frame.downViewF());
    loudSpeakerImage_->setFrame(frame.loudSpeakerImageF());
    notiTitleLabel_->setFrame(frame.notiTitleLabelF());
    deleteBtn_->setFrame(frame.deleteBtnF());
    timeLabel_->setFrame(frame.timeLabelF());
    descLabel_->setFrame(frame.descLabelF());
    toDetailViewLabel_->setFrame(frame.toDetailViewLabelF());
    arrowToRight_->setFrame(frame.arrowToRightF());
    downSepLineLabel_->setFrame(frame.downSepLineLabelF());
    topSepLineLabel_->setBackgroundColor(AppColors::hairLine);
    downSepLineLabel_->setBackgroundColor(AppColors::hairLine);

    const PMNotification& record = frame.pmNoti();
    notiTitleLabel_->setText(record.title);
    timeLabel_->setText(record.time);
    descLabel_->setText(record.alert);
    // An announcement hides the delete button and shows the "查看详情" line and its arrow; a stored
    // notification shows the reverse.
    deleteBtn_->setHidden(frame.isAnnouncement());
    toDetailViewLabel_->setHidden(!frame.isAnnouncement());
    arrowToRight_->setHidden(!frame.isAnnouncement());
}

void NotificationCell::DeleteBtnPress() {
    (new ui::AlertView(QStringLiteral("您确定删除该通知吗?"), QString(), this,
                       QStringLiteral("确定"), {QStringLiteral("取消")}))
        ->show();
}

void NotificationCell::alertViewClickedButtonAtIndex(ui::AlertView*, int buttonIndex) {
    // Any other button, such as "取消", leaves the notification in place.
    if (buttonIndex != 0)
        return;
    // The row leaves the list only when the store really removed it.
    int removed = 0;
    PMNotificationTool::deleteNotificationWith(notification(), &removed);
    if (removed > 0 && delegate_)
        delegate_->deleteResult(this);
}
