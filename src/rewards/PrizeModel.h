#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// One of the member's exchanges ("myExchangedHistory") with its review state.
class PrizeModel : public BaseModel {
public:
    static PrizeModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // Also sets reviewStatus: "U" "待审核", "N" "未通过", "Y" "已完成"; another value leaves it.
    void setPass(const QString& value);
    // The reviewer's comment as the row shows it: "● " and the comment; empty without one.
    QString reply() const;
    const QString& storedReply() const { return reply_; }

    QString title;
    QString picture;
    int point = 0;
    int prize_id = 0;
    QString add_datetime;
    QString pass;
    QString reviewStatus;

private:
    QString reply_;
};
