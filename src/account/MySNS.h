#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One platform account bound to the member, from the "data" array of a "mySNSList" reply.
class MySNS : public BaseModel {
public:
    static MySNS mySNSWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    QString website;   // the platform's code: "1" Weibo, "2" QQ, "4" WeChat
    QString uid;       // the member's user id there; sent back when unbinding
    QString token;     // kept by the server; not used on the device
    QString user_name; // not used on the device
};
