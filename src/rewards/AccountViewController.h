#pragma once

#include "common/BaseViewController.h"
#include "common/FrameRows.h"
#include "common/ListPager.h"
#include "platform/ui/TableView.h"
#include "rewards/GoldIconDetailCellFrame.h"

#include <memory>
#include <vector>

// The member's gold-coin records ("myReward"), ten a page, in the server's order; titled by
// its opener ("金币明细"). Loads the first page when its view loads. Without a stored token it
// sends nothing and presents the log-in screen.
class AccountViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int PageRows = 10;

    AccountViewController();
    ~AccountViewController() override;

    ui::TableView* tableView() const { return tableView_; }
    const std::vector<GoldIconDetailCellFrame>& dataArray() const { return dataArray_.all(); }

    void headerRefresh();
    void footerRefresh();

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    void loadData(const ListPager::Ticket& ticket);
    void takeReply(const ListPager::Ticket& ticket, const ServerReply& reply);

    ui::TableView* tableView_ = nullptr;
    std::unique_ptr<ListPager> pager_;
    FrameRows<GoldIconDetailCellFrame> dataArray_;
};
