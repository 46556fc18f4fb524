#pragma once

#include "community/CommentFrame.h"
#include "community/PostModel.h"

// A member's reply under a topic ("getComments", "getAskDetail"), with its comments laid out
// (one CommentFrame each, in the server's order; each comment carries the reply's group id and
// topic). "comment" that is not an array adds none.
class ReplyModel : public PostModel {
public:
    // The group id and topic come first, so that the comments built while filling get them.
    static ReplyModel modelWithDic(const QJsonObject& dic, const QString& bbsID,
                                   const Topic& topic);
    // The same with a topic the caller shares between its replies (a page of them).
    static ReplyModel modelWithDic(const QJsonObject& dic, const QString& bbsID,
                                   std::shared_ptr<const Topic> topic);
    void initWithDic(const QJsonObject& dic, const QString& bbsID, const Topic& topic);
    void initWithDic(const QJsonObject& dic, const QString& bbsID,
                     std::shared_ptr<const Topic> topic);

    // The reply without its comments (what the composer shows above an answer).
    ReplyModel copy() const;

    QString bbsID;
    std::vector<CommentFrame> commentsArryM;
    // Set on the follow-up page only: the post followed up and the comment to highlight.
    QString parent_post_id;
    int highlightedPid = 0;
};
