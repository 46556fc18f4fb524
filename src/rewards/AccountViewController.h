#pragma once

#include "common/lists/FrameRows.h"
#include "common/lists/PagedListViewController.h"
#include "platform/ui/TableView.h"
#include "rewards/GoldIconDetailCellFrame.h"

#include <vector>

// The member's gold-coin records ("myReward"), ten a page, in the server's order; titled by
// its opener ("金币明细"). Loads the first page when its view loads. Without a stored token it
// sends nothing and presents the log-in screen.
class AccountViewController : public PagedListViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int PageRows = 10;

    ui::TableView* tableView() const { return tableView_; }
    const std::vector<GoldIconDetailCellFrame>& dataArray() const { return dataArray_.all(); }

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void loadPage(const ListPager::Ticket& ticket) override;

private:
    void takeReply(const ListPager::Ticket& ticket, const ServerReply& reply);

    ui::TableView* tableView_ = nullptr;
    FrameRows<GoldIconDetailCellFrame> dataArray_;
};
