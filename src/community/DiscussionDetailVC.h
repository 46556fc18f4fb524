#pragma once

#include "community/AskingFurtherInforModel.h"
#include "community/IWComposeViewController.h"
#include "platform/ui/ViewController.h"

#include <QString>

// The thread of one follow-up question: the member's reply that a host followed up, with its
// comments, the host's question highlighted and scrolled into view; answers go through the
// composer and are inserted into the thread at once.
class DiscussionDetailVC : public ui::ViewController, public ComposeVCDelegate {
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

private:
    QString parent_post_id_;
    AskingFurtherInforModel askingModel_;
    QString bbsID_;
    int pid_ = 0;
};
