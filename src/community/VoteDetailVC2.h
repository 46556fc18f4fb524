#pragma once

#include "common/lists/FrameRows.h"
#include "common/lists/ListPager.h"
#include "common/screens/BaseViewController.h"
#include "community/IWComposeViewController.h"
#include "community/ReplyCell.h"
#include "community/Topic.h"
#include "community/VoteChoice.h"
#include "community/VoteHeaderView.h"
#include "net/TapGuard.h"
#include "platform/ui/TableView.h"

#include <QString>
#include <memory>
#include <vector>

namespace ui {
class Button;
class ScrollView;
class TableView;
} // namespace ui

// One topic's page: the header with its description and optional vote on top ("getTopicDetail",
// fetched again on every appearance) and the replies with their comments below it ("getComments",
// ten a page, pulled down and up) in one scrolling view, and the bar that starts a comment on the
// topic (hidden while the first detail is under way and while the last detail shown has an open
// vote; a first detail that fails shows it). A vote passes the header's checks, then the count
// rules here, then goes out as "bbsVote" (or, for a vote that must come with a comment, to the
// composer).
class VoteDetailVC2 : public BaseViewController,
                      public VoteHeaderViewDelegate,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ReplyCellDelegate,
                      public ComposeVCDelegate {
    Q_OBJECT

public:
    VoteDetailVC2(const Topic& topic, const QString& bbsID);

    const Topic& topic() const { return *topic_; }
    QString bbsID() const { return bbsID_; }
    ui::ScrollView* scrollView() const { return scrollView_; }
    ui::View* footerToCommentView() const { return footerToCommentView_; }
    VoteHeaderView* voteHeaderView() const { return voteHeaderView_; }
    double headerViewHeight() const { return headerViewHeight_; }
    ui::TableView* tableView() const { return tableView_; }
    const std::vector<ReplyCellFrame>& dataSource() const { return dataSource_.all(); }
    ListPager* pager() const { return pager_.get(); }

    static constexpr int LoginExpiredAlertTag = StartPageAlertTag;
    static constexpr int RowsPerPage = 10;

    // The topic's detail; after a vote, under the vote's guard.
    void loadDataForOneTopicWithID(const QString& tid, TapGuard* guard = nullptr);
    void sendBBSVoteWithPollID(const QString& pollID, const std::vector<VoteChoice>& vote);
    // The page's own short notice (it hides the base screen's error notice of the same name).
    void showAlertMessage(const QString& text) override;

    void loadCommentDataForTopicWithID(const ListPager::Ticket& ticket);
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

    void shouldChangeHeaderViewHeight(double height) override;
    void onClickedVote(const std::vector<VoteModel>& chosen, const QString& others) override;

    // The composer entries: an answer to a reply (its row's button) and to a comment (the
    // "NormalCommentReply" notification with the comment's target).
    void shouldReplyToReplyModel(const ReplyModel& reply, const QVariantMap& target) override;
    void normalCommentReply(const QVariantMap& target);
    // The composer's local comment after an answer: shown under the answered reply, first when
    // the reply itself was answered, else right after the answered comment (found by its id, so
    // a reload in between puts it in the right place or nowhere).
    void insertAcomment(const CommentModel& comment) override;
    // A post was added to the topic: the next reload of the first page scrolls to it.
    void shouldScrollToFirstCell() override;
    bool needRefresh() const { return needRefresh_; }
    bool scrollToFirst() const { return scrollToFirst_; }
    // The composer prepared for the reply-kind sheet's choice.
    std::shared_ptr<IWComposeViewController> saveComposeVC() const { return saveComposeVC_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // A vote that must come with a comment goes to the composer.
    virtual void replyWithVote(const std::vector<VoteChoice>& vote, const QString& pollID);
    virtual void onClickedToComment();

    // The rows after a change of the replies: the table's height and the content size.
    void setTableHeight(double height);

    FrameRows<ReplyCellFrame> dataSource_;

private:
    void showTopicDetail(const QJsonObject& data);
    // After every detail request: the footer of a page that has shown no detail yet.
    void placeFooterWithoutDetail();
    // Shows the comment bar with the scroll view ending at its top, or hides it and lets the
    // scroll view reach down over its place.
    void placeFooter(bool showsBar);
    void showComments(const ListPager::Ticket& ticket, const QJsonArray& data);
    void setupTableView();
    // A composer for a comment on the topic, its vote (if any) still to be set.
    std::shared_ptr<IWComposeViewController> topicComposer();
    // A composer for an answer, with what every answer shares.
    std::shared_ptr<IWComposeViewController> answerComposer(const QString& toName);
    void offerComposer(std::shared_ptr<IWComposeViewController> composer);
    void fitTableToRows();

    // Shared with every reply and comment of the page.
    std::shared_ptr<const Topic> topic_;
    QString bbsID_;
    ui::ScrollView* scrollView_ = nullptr;
    ui::View* footerToCommentView_ = nullptr;
    VoteHeaderView* voteHeaderView_ = nullptr;
    double headerViewHeight_ = 0;
    ui::TableView* tableView_ = nullptr;
    std::unique_ptr<ListPager> pager_;
    TapGuard voteTap_;              // the vote, through the detail it asks for again
    bool topicDetailShown_ = false; // a detail has been shown on this page

    bool needRefresh_ = false;
    bool scrollToFirst_ = false;
    ui::Point currentScrollOffSet_;
    int currentPostionInTable_ = 0;
    int currentPostionInArry_ = 0;
    int isFirstClass_ = 0;
    // The reply and the comment answered, by id.
    int answeredReplyPid_ = 0;
    int answeredCommentPid_ = 0;
    std::shared_ptr<IWComposeViewController> saveComposeVC_;
};
