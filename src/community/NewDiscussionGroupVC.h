#pragma once

#include "common/lists/FrameRows.h"
#include "common/screens/BaseViewController.h"
#include "community/DiscussionGroupCell.h"
#include "community/NoDiscussionGroupView.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <vector>

// "讨论组": the member's live discussion groups ("myLiveBbs", asked again on every appearance,
// so the counters are fresh after a group's page), one card each. The card and its 待回复 open
// the group's page on 待回复, 追问 and 已回复 on theirs. A member of no live group (code 2) sees
// the animated empty picture; a later list of groups puts the table back in its place.
//
// Nothing is sent without the stored log-in token. Replies reach the screen only while it
// exists. An expired log-in shows the base screen's alert, whose button forgets the log-in and
// presents the log-in screen.
class NewDiscussionGroupVC : public BaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public DiscussionGroupCellDelegate {
    Q_OBJECT

public:
    NewDiscussionGroupVC() = default;

    ui::TableView* tableView() const { return tableView_; }
    const std::vector<DiscussionGroupCellFrame>& DataArryM() const { return DataArryM_.all(); }
    // The empty picture while it is shown (there is never more than one).
    NoDiscussionGroupView* noDiscussionGroupView() const { return noDiscussionGroupView_; }

    void loadDataForDiscussionGroup();
    // Pushes the group's page on segment 0 (待回复), 1 (追问) or 2 (已回复).
    void getIntoNextViewControllerWithModel(const DiscussionGroup& group, int segmentIndex);

    void onClickedRelpyingBtn(const DiscussionGroup& group) override;
    void onClickedRelpiedBtn(const DiscussionGroup& group) override;
    void onClickedAskingBtn(const DiscussionGroup& group) override;

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showGroups(const QJsonArray& data);
    void showNoGroup();

    QPointer<ui::TableView> tableView_;
    FrameRows<DiscussionGroupCellFrame> DataArryM_;
    QPointer<NoDiscussionGroupView> noDiscussionGroupView_;
};
