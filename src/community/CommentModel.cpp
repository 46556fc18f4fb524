/*
 * Reads a comment from JSON: the shared post fields through fillPost, then the addressed post,
 * member and name. bbsId is not among the keys read.
 */
#include "community/CommentModel.h"

CommentModel CommentModel::modelWithDic(const QJsonObject& dic) {
    CommentModel comment;
    comment.initWithDic(dic);
    return comment;
}

void CommentModel::initWithDic(const QJsonObject& dic) {
    fillPost(dic);
    fill(dic, QStringLiteral("to_pid"), to_pid);
    fill(dic, QStringLiteral("to_mid"), to_mid);
    fill(dic, QStringLiteral("to_name"), to_name);
}
