#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One invited friend of the "myInviteeList" reply; `avatar` is an object name under the image
// host's "avatar/" folder.
class MyInvitedFriends : public BaseModel {
public:
    QString nickname;
    int point = 0;
    qint64 member_id = 0;
    QString add_datetime;
    QString avatar;

    MyInvitedFriends() = default;
    explicit MyInvitedFriends(const QJsonObject& dic) { initWithDic(dic); }
    void initWithDic(const QJsonObject& dic);
};
