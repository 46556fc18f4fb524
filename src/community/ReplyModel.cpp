/*
 * Builds a reply from a server dictionary. The group id and topic are set first, then the shared
 * post fields are filled, then each comment object becomes a laid-out CommentFrame. All the
 * comments share the reply's topic pointer.
 */
#include "community/ReplyModel.h"

ReplyModel ReplyModel::modelWithDic(const QJsonObject& dic, const QString& bbsID,
                                    const Topic& topic) {
    ReplyModel reply;
    reply.initWithDic(dic, bbsID, topic);
    return reply;
}

ReplyModel ReplyModel::modelWithDic(const QJsonObject& dic, const QString& bbsID,
                                    std::shared_ptr<const Topic> topic) {
    ReplyModel reply;
    reply.initWithDic(dic, bbsID, std::move(topic));
    return reply;
}

void ReplyModel::initWithDic(const QJsonObject& dic, const QString& bbsID, const Topic& topic) {
    // The topic is copied into a new shared object owned by this reply and its comments.
    initWithDic(dic, bbsID, std::make_shared<const Topic>(topic));
}

void ReplyModel::initWithDic(const QJsonObject& dic, const QString& bbsID,
                             std::shared_ptr<const Topic> topic) {
    this->bbsID = bbsID;
    // The topic is set before the comments are built, so sharedTopic() hands each comment the same
    // pointer.
    setTopic(std::move(topic));
    fillPost(dic);
    const QJsonValue comments = dic.value(QStringLiteral("comment"));
    if (!comments.isArray())
        return;
    const QJsonArray items = comments.toArray();
    // Room for exactly the comments: a reply keeps its list for as long as the page shows it.
    commentsArryM.reserve(commentsArryM.size() + std::size_t(items.size()));
    for (const QJsonValue& item : items) {
        // Elements that are not objects are skipped, without leaving a gap in the list.
        if (!item.isObject())
            continue;
        CommentModel comment = CommentModel::modelWithDic(item.toObject());
        // The comment gets its group id and topic before it goes into its frame, so the frame lays
        // out a complete model.
        comment.bbsId = bbsID;
        comment.setTopic(sharedTopic());
        CommentFrame frame;
        frame.setCommentModel(std::move(comment));
        commentsArryM.push_back(std::move(frame));
    }
}

ReplyModel ReplyModel::copy() const {
    ReplyModel reply = *this;
    // The copy keeps the shared topic pointer and the other fields but has no comments.
    reply.commentsArryM.clear();
    return reply;
}
