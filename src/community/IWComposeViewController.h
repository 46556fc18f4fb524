#pragma once

#include "common/BaseViewController.h"
#include "community/CommentFrame.h"
#include "community/CommentModel.h"
#include "community/PregModel.h"
#include "community/ReplyModel.h"
#include "community/VoteChoice.h"
#include "community/VoteHeaderCellFrame.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// What the opener of a composer hears after a post.
class ComposeVCDelegate {
public:
    virtual ~ComposeVCDelegate() = default;
    // The post as a local comment, to be shown at once (openers that do not ask for a refresh).
    virtual void insertAcomment(const CommentModel& comment) { (void)comment; }
    // A post was added to the topic (openers that ask for a refresh).
    virtual void shouldScrollToFirstCell() {}
};

// The modal screen on which a member writes a comment on a topic (also with a vote), a reply to
// a reply, a reply to a comment or the answer to a host's follow-up question: text plus up to
// four photos, or text plus one video. Sending checks the text against the topic's rule,
// uploads the media to the object store, registers them ("bbsUpload"), posts the reply
// ("bbsReply") and, when a vote waits, sends it ("bbsVote").
//
// The opener sets the properties below before the view loads, keeps the composer while it
// offers the reply kinds (offerReplyKinds) and presents it in its own navigation stack.
class IWComposeViewController : public BaseViewController {
    Q_OBJECT

public:
    enum ReplyType { TopicComment = 0, ReplyToReply = 1, ReplyToComment = 2, FollowUpAnswer = 3 };

    IWComposeViewController();
    ~IWComposeViewController() override;

    // Set by the opener.
    int replyType = TopicComment;
    QString titleString;
    QString placeHolder;
    QString tid;
    QString bbsID;
    QString parent_id;
    QString to_pid;
    QString toName;
    std::optional<ReplyModel> replyModel;            // ReplyToReply
    std::optional<CommentFrame> commentFrame;         // ReplyToComment, FollowUpAnswer
    std::optional<VoteHeaderCellFrame> voteHeaderFrame; // TopicComment
    int show_only_me = 0;
    std::optional<PregModel> pregModel;
    bool hasToVote = false;
    QString pollID;
    std::vector<VoteChoice> voteArryM;
    bool needRefresh = false;
    bool isVideoReply = false;
    QPointer<QObject> delegateObject; // the opener; must also be a ComposeVCDelegate
    ComposeVCDelegate* delegate() const;
    void setDelegate(ui::ViewController* opener, ComposeVCDelegate* delegate);

    // The reply-kind sheet of the topic and follow-up pages ("图文回复" / "视频回复") over the
    // opener's navigation stack: a choice sets isVideoReply and presents the composer, animated,
    // as the root of a new navigation stack with the red bar; the dimmed area and "取消" close the
    // sheet. Shown again while it is up, the sheet is only stretched over the screen again.
    static void offerReplyKinds(ui::ViewController* opener,
                                std::shared_ptr<IWComposeViewController> composer);
    // Presents the composer as offerReplyKinds does after a choice.
    static void present(ui::ViewController* opener,
                        std::shared_ptr<IWComposeViewController> composer, bool video);
};
