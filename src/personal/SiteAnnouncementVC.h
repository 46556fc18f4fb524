#pragma once

#include "common/lists/FrameRows.h"
#include "common/lists/PagedListViewController.h"
#include "personal/NotificationCellFrame.h"
#include "platform/ui/TableView.h"

#include <vector>

// The service's announcements ("getNews"), ten a page, shown in notification rows; a tap opens
// the announcement's page. Titled by its opener; loads its first page when its view loads.
class SiteAnnouncementVC : public PagedListViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
    Q_OBJECT

public:
    ui::TableView* tableView() const { return tableView_; }
    const std::vector<NotificationCellFrame>& dataArray() const { return dataArray_.all(); }
    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void loadPage(const ListPager::Ticket& ticket) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    ui::TableView* tableView_ = nullptr;
    FrameRows<NotificationCellFrame> dataArray_;
};
