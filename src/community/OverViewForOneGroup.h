#pragma once

#include "common/lists/FrameRows.h"
#include "common/lists/SegmentedLists.h"
#include "common/screens/BaseViewController.h"
#include "community/DiscussionGroup.h"
#include "community/FurtherInfoCellFrame.h"
#include "community/ReplyRelatedCellFrame.h"
#include "community/ThreeSegmentHeaderForGroup.h"
#include "platform/ui/TableView.h"

#include <QJsonArray>
#include <QPointer>
#include <memory>
#include <vector>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One discussion group's page (titled with the group's name by its opener): behind the
// three-segment header one table shows the topics waiting for the member's reply
// ("getReplyingTopics"), the hosts' follow-up questions ("getAskingList") or the topics the
// member has replied to ("getRepliedTopics"), a hundred rows a page; only a full page has a
// next one. A topic row opens the topic's
// page, a follow-up row the follow-up's thread. An empty list shows a picture and a text.
//
// Every list request needs the stored log-in token and is not sent without it. Replies reach
// the page only while it exists. The segments are SegmentedLists: each keeps its rows, so
// switching back shows them at once before they are loaded again, and choosing a segment drops
// the loads of the one shown before, so a late reply for a segment no longer shown changes
// nothing. Every load ends
// its refresh on every outcome. An expired log-in shows the base screen's alert, whose button
// forgets the log-in and presents the log-in screen.
class OverViewForOneGroup : public BaseViewController,
                            public ThreeSegmentHeaderForGroupDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int RowsPerPage = 100;

    OverViewForOneGroup() = default;

    // Given by the opener before the page is shown.
    const DiscussionGroup& discussionGroup() const { return discussionGroup_; }
    void setDiscussionGroup(const DiscussionGroup& group) { discussionGroup_ = group; }
    int segmentIndex() const { return segmentIndex_; }
    void setSegmentIndex(int index) { segmentIndex_ = index; }

    // What is shown.
    int currenSegmentIndex() const { return currenSegmentIndex_; }
    QString currentBBSID() const { return currentBBSID_; }
    ui::TableView* tableView() const { return tableView_; }
    ThreeSegmentHeaderForGroup* segementHeader() const { return segementHeader_; }
    const std::vector<ReplyRelatedCellFrame>& waitingForReplyM() const {
        return waitingForReplyM_.all();
    }
    const std::vector<FurtherInfoCellFrame>& furtherInforM() const { return furtherInforM_.all(); }
    const std::vector<ReplyRelatedCellFrame>& repliedM() const { return repliedM_.all(); }
    // The empty-list picture: the view behind the rows, its image and its text.
    ui::View* nothingToShowView() const { return nothingToShowView_; }
    ui::ImageView* nothingToShow() const { return nothingToShow_; }
    ui::Label* nothingToShowLabel() const { return nothingToShowLabel_; }
    ListPager& pager(int segment) const { return lists_->pager(segment); }

    // The pull-down: loads the shown segment's first page.
    void headerRefresh();
    void nothingToShowWithString(const QString& text);

    void hasSelectedSegIndex(int index) override;

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void viewDidLoad() override;

private:
    void setupTableView();
    void setupTableBackgroundView();
    void sendList(int segment, const ListPager::Ticket& ticket);
    void handleListReply(int segment, const ListPager::Ticket& ticket, const ServerReply& reply);
    void takeRows(int segment, bool replace, const QJsonArray& list);
    int rowCount(int segment) const;
    // The topic list of segment 0 or 2.
    FrameRows<ReplyRelatedCellFrame>& topicRows(int segment);
    const FrameRows<ReplyRelatedCellFrame>& topicRows(int segment) const;
    // Reloads the table with the picture hidden.
    void reloadTable();

    DiscussionGroup discussionGroup_;
    int segmentIndex_ = ThreeSegmentHeaderForGroup::ReplyingSegment;
    int currenSegmentIndex_ = ThreeSegmentHeaderForGroup::ReplyingSegment;
    QString currentBBSID_;
    QPointer<ui::TableView> tableView_;
    ThreeSegmentHeaderForGroup* segementHeader_ = nullptr;
    FrameRows<ReplyRelatedCellFrame> waitingForReplyM_;
    FrameRows<FurtherInfoCellFrame> furtherInforM_;
    FrameRows<ReplyRelatedCellFrame> repliedM_;
    std::unique_ptr<SegmentedLists> lists_;
    ui::View* nothingToShowView_ = nullptr;
    ui::ImageView* nothingToShow_ = nullptr;
    ui::Label* nothingToShowLabel_ = nullptr;
};
