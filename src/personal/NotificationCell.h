#pragma once

#include "personal/NotificationCellFrame.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WeakDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
} // namespace ui

class NotificationCell;

class NotificationCellDelegate {
public:
    virtual ~NotificationCellDelegate() = default;
    // The cell's record has just been deleted from the notification store.
    virtual void deleteResult(NotificationCell*) {}
};

// One row of the notification list and of the announcements: a hair line, then a white card
// with the loudspeaker, the title, the time and the text; a stored notification has a delete
// button (asking first), an announcement a "查看详情" line with an arrow.
class NotificationCell : public ui::TableViewCell, public ui::AlertViewDelegate {
    Q_OBJECT

public:
    static inline const QString ReuseIdentifier = QStringLiteral("NotificationCell");

    static NotificationCell* cellWithTableView(ui::TableView* tableView);

    void setCellFrame(const NotificationCellFrame& frame);
    const NotificationCellFrame& cellFrame() const { return cellFrame_; }
    const PMNotification& notification() const { return cellFrame_.pmNoti(); }

    NotificationCellDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(NotificationCellDelegate* delegate) { delegate_ = delegate; }

    void DeleteBtnPress();
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    ui::Label* topSepLineLabel() const { return topSepLineLabel_; }
    ui::View* downView() const { return downView_; }
    ui::ImageView* loudSpeakerImage() const { return loudSpeakerImage_; }
    ui::Label* notiTitleLabel() const { return notiTitleLabel_; }
    ui::Button* deleteBtn() const { return deleteBtn_; }
    ui::Label* timeLabel() const { return timeLabel_; }
    ui::Label* descLabel() const { return descLabel_; }
    ui::Label* toDetailViewLabel() const { return toDetailViewLabel_; }
    ui::ImageView* arrowToRight() const { return arrowToRight_; }
    ui::Label* downSepLineLabel() const { return downSepLineLabel_; }

private:
    NotificationCell();

    NotificationCellFrame cellFrame_;
    ui::WeakDelegate<NotificationCellDelegate> delegate_;
    ui::Label* topSepLineLabel_ = nullptr;
    ui::View* downView_ = nullptr;
    ui::ImageView* loudSpeakerImage_ = nullptr;
    ui::Label* notiTitleLabel_ = nullptr;
    ui::Button* deleteBtn_ = nullptr;
    ui::Label* timeLabel_ = nullptr;
    ui::Label* descLabel_ = nullptr;
    ui::Label* toDetailViewLabel_ = nullptr;
    ui::ImageView* arrowToRight_ = nullptr;
    ui::Label* downSepLineLabel_ = nullptr;
};
