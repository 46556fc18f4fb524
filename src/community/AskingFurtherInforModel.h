#pragma once

#include "community/Topic.h"

// A follow-up question (追问) that a host put to the member about the member's reply
// ("getAskingList"). The inherited fields describe the topic the question belongs to; `pid` is
// the question itself, a comment under the reply `parent_id`.
class AskingFurtherInforModel : public Topic {
public:
    static AskingFurtherInforModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // "MM-dd HH:mm:ss" in local time.
    static QString dateStrFromTimeStamp(double seconds);

    int pid = 0;
    int parent_id = 0;
    int creator = 0;
    QString creator_name;
    QString avatar;
    QString content;
    QString created_time;
};
