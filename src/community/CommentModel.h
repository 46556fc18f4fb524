#pragma once

#include "community/PostModel.h"

// A comment: an answer to a reply or to another comment, listed under the reply `parent_id`.
// `to_pid`, `to_mid` and `to_name` name the post and the member answered. A comment by a host
// (`is_host`) is a follow-up question.
class CommentModel : public PostModel {
public:
    static CommentModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    QString bbsId;
    int to_pid = 0;
    int to_mid = 0;
    QString to_name;
};
