#pragma once

#include "common/BaseViewController.h"
#include "community/Topic.h"
#include "community/VoteChoice.h"
#include "community/VoteHeaderView.h"

#include <QString>
#include <vector>

namespace ui {
class Button;
class ScrollView;
} // namespace ui

// One topic's page: the header with its description and optional vote on top ("getTopicDetail",
// fetched again on every appearance) in one scrolling view, and the bar that starts a comment
// on the topic (hidden while the vote is open). A vote passes the header's checks, then the
// count rules here, then goes out as "bbsVote" (or, for a vote that must come with a comment,
// to the composer).
class VoteDetailVC2 : public BaseViewController, public VoteHeaderViewDelegate {
    Q_OBJECT

public:
    VoteDetailVC2(const Topic& topic, const QString& bbsID);

    const Topic& topic() const { return topic_; }
    QString bbsID() const { return bbsID_; }
    ui::ScrollView* scrollView() const { return scrollView_; }
    ui::View* footerToCommentView() const { return footerToCommentView_; }
    VoteHeaderView* voteHeaderView() const { return voteHeaderView_; }
    double headerViewHeight() const { return headerViewHeight_; }

    void loadDataForOneTopicWithID(const QString& tid);
    void sendBBSVoteWithPollID(const QString& pollID, const std::vector<VoteChoice>& vote);
    // The page's own short notice (it hides the base screen's error notice of the same name).
    void showAlertMessage(const QString& text);

    void shouldChangeHeaderViewHeight(double height) override;
    void onClickedVote(const std::vector<VoteModel>& chosen, const QString& others) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // A vote that must come with a comment goes to the composer.
    virtual void replyWithVote(const std::vector<VoteChoice>& vote, const QString& pollID);
    virtual void onClickedToComment();

private:
    void showTopicDetail(const QJsonObject& data);
    void placeFooter(bool openVote);

    Topic topic_;
    QString bbsID_;
    ui::ScrollView* scrollView_ = nullptr;
    ui::View* footerToCommentView_ = nullptr;
    VoteHeaderView* voteHeaderView_ = nullptr;
    double headerViewHeight_ = 0;
};
