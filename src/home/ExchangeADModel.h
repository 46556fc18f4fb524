#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One recent prize exchange of the "home" reply's "exchange_list", as the visitor header's ticker
// shows it: the home page composes `advertisingStr` from the three fields.
class ExchangeADModel : public BaseModel {
public:
    ExchangeADModel() = default;
    explicit ExchangeADModel(const QJsonObject& dic) { initWithDic(dic); }
    // Takes "nickname", "point" and "prize" (a number reads as its decimal text); other keys
    // are ignored.
    void initWithDic(const QJsonObject& dic);

    QString nickname;
    QString point;
    QString prize;
    QString advertisingStr;
};
