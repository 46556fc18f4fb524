#pragma once

#include "common/lists/FrameRows.h"
#include "common/lists/SegmentedLists.h"
#include "common/screens/BaseViewController.h"
#include "common/screens/TabFirstScreen.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "rewards/ExchangedPrizeCell.h"
#include "rewards/ExchangedPrizeFrame.h"
#include "rewards/JiangPingModel.h"
#include "rewards/TwoSegementHeader.h"

#include <memory>
#include <vector>

// The prize tab: under the two-segment header, the prize catalogue ("getPrizeList", 14 a page,
// also for visitors) as the nine-slot grid, or the member's exchange history
// ("myExchangedHistory", 10 a page) as rows that open one at a time. A prize tap checks log-in,
// coins and stock and opens the exchange form of the prize's type. Each time it appears it
// reloads the shown list from its first page and, for a member, stores the exchange
// information ("getInfoForExchange") that the forms prefill from.
//
// The two lists are SegmentedLists, each in its own view: a reply of a superseded load changes
// nothing, and a reply applies to its own list even after the member switched segments. The history
// is never asked for without a token, and is emptied when the token goes away.
class JiangPingViewController : public BaseViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public TwoSegementHeaderDelegate,
                                public ExchangedPrizeCellDelegate,
                                public TabFirstScreen {
    Q_OBJECT

public:
    static constexpr int CatalogueRows = 14;
    static constexpr int HistoryRows = 10;

    JiangPingViewController();
    ~JiangPingViewController() override;

    TwoSegementHeader* segementHeader() const { return segementHeader_; }
    ui::CollectionView* collectionView() const { return collectionView_; }
    ui::TableView* tableView() const { return tableView_; }
    int currenSegmentIndex() const { return currenSegmentIndex_; }
    const std::vector<JiangPingModel>& dataArray() const { return dataArray_; }
    const std::vector<ExchangedPrizeFrame>& dataArray2() const { return dataArray2_.all(); }

    void headerRefresh();
    void footerRefresh();
    void adddFooter();
    // Reloads the shown list: from its first page (`replace`) or its next page.
    void loadData(bool replace);
    void getInfoForExchange();

    void hasSelectedSegIndex(int index) override;
    void onClickedToShare(const PrizeModel& model, const ui::Image& image) override;
    // Back on the catalogue for whoever comes next.
    void startOverForNextMember() override;

    // The grid.
    int collectionViewNumberOfItemsInSection(ui::CollectionView*, int section) override;
    ui::CollectionViewCell*
    collectionViewCellForItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& path) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView*,
                                                const ui::IndexPath& path) override;

    // The history.
    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    ListPager& shownPager();
    void loadCatalogue(const ListPager::Ticket& ticket);
    void loadHistory(const ListPager::Ticket& ticket);
    void takeCatalogue(const ListPager::Ticket& ticket, const ServerReply& reply);
    void takeHistory(const ListPager::Ticket& ticket, const ServerReply& reply);
    void showSegment(int index);
    void openForm(const JiangPingModel& prize);
    void showNotice(const QString& text);
    ListPager& prizePager() { return lists_->pager(TwoSegementHeader::PrizeSegment); }
    ListPager& historyPager() { return lists_->pager(TwoSegementHeader::RecordSegment); }
    void forgetHistory();

    TwoSegementHeader* segementHeader_ = nullptr;
    ui::CollectionView* collectionView_ = nullptr;
    ui::TableView* tableView_ = nullptr;
    std::unique_ptr<SegmentedLists> lists_;
    std::vector<JiangPingModel> dataArray_;
    FrameRows<ExchangedPrizeFrame> dataArray2_;
    int currenSegmentIndex_ = TwoSegementHeader::PrizeSegment;
};
