#pragma once

#include "common/screens/BaseViewController.h"
#include "personal/NotificationCell.h"
#include "personal/NotificationCellFrame.h"
#include "platform/ui/TableView.h"

#include <QList>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The push notifications stored for the current member, newest first (titled by its opener).
// It reads only the local store: the newest page on load, the rows stored since by pull-down;
// each row can be deleted. An empty list shows "没有通知记录".
class NotificationViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public NotificationCellDelegate {
    Q_OBJECT

public:
    ui::TableView* tableView() const { return tableView_; }
    const QList<NotificationCellFrame>& dataArray() const { return dataArray_; }
    ui::ImageView* nothingToShow() const { return nothingToShow_; }
    ui::Label* nothingToShowLabel() const { return nothingToShowLabel_; }

    void loadFirstData();
    void headerRefresh();
    void deleteResult(NotificationCell* cell) override;
    void nothingToShowWithString(const QString& text);

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    ui::TableView* tableView_ = nullptr;
    QList<NotificationCellFrame> dataArray_;
    ui::ImageView* nothingToShow_ = nullptr;
    ui::Label* nothingToShowLabel_ = nullptr;
};
