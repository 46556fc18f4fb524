#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One live product-trial activity of "myLiveActivitys".
class PMActivityHeaderM : public BaseModel {
public:
    static PMActivityHeaderM pmActivityHeaderMWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    QString aid;        // "activityId" of its tasks, first level of its media's object names
    QString subject;    // title
    QString info;       // description, HTML
    QString reward;     // reward text, shown in red before the coin
    QString start_date; // shown as given
    QString end_date;
    QString status; // read by the history row only
};

// One past activity of "myHistoryActivitys".
class PMHistoryActivity : public PMActivityHeaderM {
public:
    static PMHistoryActivity pmHistoryActivityWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    QString awarded; // "1" once the reward has been paid
};
