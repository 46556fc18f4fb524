#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One credit or debit of gold coins ("myReward").
class MyRewardModel : public BaseModel {
public:
    static MyRewardModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // Also sets pointStr: "+ 30" for 1 or more, otherwise "- 200" with the absolute value
    // ("- 0" for 0).
    void setPoint(int value);
    int point() const { return point_; }
    const QString& pointStr() const { return pointStr_; }

    QString remark;
    QString add_datetime;

private:
    int point_ = 0;
    QString pointStr_ = QStringLiteral("- 0");
};
