#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One coin reward of the "myInvitationReward" reply, earned through an invited friend.
class GoldCoinsFromFriends : public BaseModel {
public:
    QString nickname;
    int point = 0;
    QString remark;
    QString add_datetime;
    QString avatar;

    GoldCoinsFromFriends() = default;
    explicit GoldCoinsFromFriends(const QJsonObject& dic) { initWithDic(dic); }
    void initWithDic(const QJsonObject& dic);
};
