#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// The "data" of the "myInvitation" reply: how many friends the member invited and the coins
// earned through them.
class MyInvitation : public BaseModel {
public:
    int people = 0;
    int point = 0;

    MyInvitation() = default;
    explicit MyInvitation(const QJsonObject& dic) { initWithDic(dic); }
    void initWithDic(const QJsonObject& dic);
};
