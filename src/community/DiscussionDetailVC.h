#pragma once

#include "common/lists/FrameRows.h"
#include "community/AskingFurtherInforModel.h"
#include "community/IWComposeViewController.h"
#include "community/ReplyCellFrame.h"
#include "net/ServerReply.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// The thread of one follow-up question: the member's reply that a host followed up, with its
// comments, the host's question highlighted and scrolled into view; answers go through the
// composer and are inserted into the thread at once.
//
// The page's view is a plain table with one row (the reply) under a 44-point heading with the
// topic's subject. It loads the thread ("getAskDetail") when its view is built and on every
// pull-down; a reply replaces the thread only when it answers the latest load.
class DiscussionDetailVC : public ui::ViewController,
                           public ComposeVCDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::AlertViewDelegate {
    Q_OBJECT

public:
    // The opener gives the reply followed up ("%d" of the follow-up's parent_id), the
    // follow-up, the group id and the follow-up question's id (the comment to highlight).
    DiscussionDetailVC(const QString& parent_post_id, const AskingFurtherInforModel& askingModel,
                       const QString& bbsID, int pid);

    QString parent_post_id() const { return parent_post_id_; }
    const AskingFurtherInforModel& askingModel() const { return askingModel_; }
    QString bbsID() const { return bbsID_; }
    int pid() const { return pid_; }

    static constexpr int LoginExpiredAlertTag = 299;
    static constexpr double HeadingHeight = 44;

    ui::TableView* tableView() const { return tableView_; }
    const std::vector<ReplyModel>& modelArryM() const { return modelArryM_; }
    const std::vector<ReplyCellFrame>& dataSource() const { return dataSource_.all(); }
    // Where the table goes back to after an answer is inserted.
    ui::Point currentScrollOffSet() const { return currentScrollOffSet_; }
    // The composer configured for the pending answer; null before the first one.
    std::shared_ptr<IWComposeViewController> saveComposeVC() const { return saveComposeVC_; }

    // The pull-down's action: loads the thread again.
    void refreshData();
    // Sends "getAskDetail" for the reply; nothing without a log-in token.
    void loadDataForAskingDetailWithID(const QString& replyId);
    // A host's comment asks to be answered; `target` is its ReplyTarget map (or nothing).
    void askingFurtherInforReply(const QVariant& target);
    // The member's new answer, from the composer: placed right after the comment answered,
    // found again by its id in the thread as it is now.
    void insertAcomment(const CommentModel& comment) override;
    // The page's own short text notice.
    void showAlertMessage(const QString& text);
    void tableViewEndRefreshing();
    void onClickedLeftBack();

    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    ui::View* tableViewViewForHeaderInSection(ui::TableView*, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView*, int section) override;

    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The answer being written: the reply and the comment it answers, by id.
    struct PendingAnswer {
        int replyPid = 0;
        int commentPid = 0;
        bool firstClass = false;
    };

    void showThread(const QJsonObject& data);
    void showFailure(const ServerReply& reply);
    void rebuildDataSource();
    // The reply of the pending answer in the thread as it is now (the thread's reply when the
    // one answered is no longer there); nullptr for an empty thread.
    ReplyModel* answeredReply();

    QString parent_post_id_;
    AskingFurtherInforModel askingModel_;
    QString bbsID_;
    int pid_ = 0;

    ui::TableView* tableView_ = nullptr;
    std::vector<ReplyModel> modelArryM_;
    FrameRows<ReplyCellFrame> dataSource_;
    ui::Point currentScrollOffSet_;
    PendingAnswer pending_;
    std::shared_ptr<IWComposeViewController> saveComposeVC_;
    quint64 latestLoad_ = 0;
};
