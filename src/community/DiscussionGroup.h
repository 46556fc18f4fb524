#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One of the member's live discussion groups ("myLiveBbs"), with its counters. The opening and
// closing days are "yyyy.MM.dd" in local time (a time of 0 is the day of second 0).
class DiscussionGroup : public BaseModel {
public:
    static DiscussionGroup modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    int bid = 0;
    QString subject;
    QString start_time;
    QString end_time;
    int auto_next = 0;
    int replying = 0;
    int replied = 0;
    int asking = 0;
};
