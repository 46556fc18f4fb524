#pragma once

#include "common/lists/PagedListViewController.h"
#include "personal/MyInvitedFriends.h"
#include "platform/ui/CollectionView.h"

#include <QList>

// The grid of the friends the member invited ("myInviteeList"), 100-point tiles paged in by
// pull-down and pull-up; titled by its opener. It loads its first page when its view loads.
class InvitedFriendsDetailVC : public PagedListViewController, public ui::CollectionViewDataSource {
    Q_OBJECT

public:
    ui::CollectionView* collectionView() const { return collectionView_; }
    const QList<MyInvitedFriends>& dataArray() const { return dataArray_; }
    int collectionViewNumberOfItemsInSection(ui::CollectionView*, int section) override;
    ui::CollectionViewCell*
    collectionViewCellForItemAtIndexPath(ui::CollectionView*, const ui::IndexPath& path) override;

protected:
    void loadPage(const ListPager::Ticket& ticket) override;
    void loadView() override;
    void viewDidLoad() override;

private:
    ui::CollectionView* collectionView_ = nullptr;
    QList<MyInvitedFriends> dataArray_;
};
