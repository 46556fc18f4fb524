#pragma once

#include "common/lists/PagedListViewController.h"
#include "personal/GoldCoinsFromFriends.h"
#include "platform/ui/TableView.h"

#include <QList>

// The coins the member earned through invited friends ("myInvitationReward"), ten rows a page,
// paged in by pull-down and pull-up; titled by its opener. It loads its first page when its
// view loads.
class GoldCoinsFromFriendsVC : public PagedListViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    Q_OBJECT

public:
    ui::TableView* tableView() const { return tableView_; }
    const QList<GoldCoinsFromFriends>& dataArray() const { return dataArray_; }
    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override;

protected:
    void loadPage(const ListPager::Ticket& ticket) override;
    void loadView() override;
    void viewDidLoad() override;

private:
    void setupTableView();

    ui::TableView* tableView_ = nullptr;
    QList<GoldCoinsFromFriends> dataArray_;
};
