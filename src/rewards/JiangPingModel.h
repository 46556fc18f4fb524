#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>
#include <vector>

// The prize types and the exchange form each opens.
enum class PrizeType : int {
    QBi = 1,             // Q coins
    PhoneCredit = 2,     // phone credit
    Gift = 3,            // a gift sent by e-mail
    Alipay = 4,          // Alipay cash
    Goods = 5,           // goods sent by post
    AlipayWithIdCard = 6 // Alipay cash with the identity-card check
};

// One prize of the catalogue ("getPrizeList"); also what an exchange form receives.
class JiangPingModel : public BaseModel {
public:
    static JiangPingModel modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // What is left to exchange (total - exchange_num); 0 or less is out of stock.
    int remaining() const { return total - exchange_num; }

    int prize_id = 0;
    QString title;
    QString picture;
    int point = 0;
    double price = 0;
    int total = 0;
    int exchange_num = 0;
    int type = 0;
    QString description;
    QString remark;
    QString add_datetime;
};

// The grid's slot list: groups of nine list, each a separator band (an empty record), the
// group's first prize as the featured tile, the same prize again and six more.
namespace PrizeSlots {

enum class Kind { Band, Featured, Small };
Kind kindAt(int position);
// Appends the prizes in order: a list whose count is a multiple of nine starts a group.
void append(std::vector<JiangPingModel>& list, const JiangPingModel& prize);

} // namespace PrizeSlots
