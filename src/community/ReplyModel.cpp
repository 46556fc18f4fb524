#include "community/ReplyModel.h"

ReplyModel ReplyModel::modelWithDic(const QJsonObject& dic, const QString& bbsID,
                                    const Topic& topic) {
    ReplyModel reply;
    reply.initWithDic(dic, bbsID, topic);
    return reply;
}

void ReplyModel::initWithDic(const QJsonObject& dic, const QString& bbsID, const Topic& topic) {
    this->bbsID = bbsID;
    this->topic = topic;
    fillPost(dic);
    const QJsonValue comments = dic.value(QStringLiteral("comment"));
    if (!comments.isArray())
        return;
    for (const QJsonValue& item : comments.toArray()) {
        if (!item.isObject())
            continue;
        CommentModel comment = CommentModel::modelWithDic(item.toObject());
        comment.bbsId = bbsID;
        comment.topic = topic;
        CommentFrame frame;
        frame.setCommentModel(comment);
        commentsArryM.push_back(std::move(frame));
    }
}

ReplyModel ReplyModel::copy() const {
    ReplyModel reply = *this;
    reply.commentsArryM.clear();
    return reply;
}
