/*
 * Copies four string fields from a JSON object, one key each, through the inherited fill helper.
 */
#include "home/ExchangeADModel.h"

void ExchangeADModel::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("nickname"), nickname);
    fill(dic, QStringLiteral("point"), point);
    fill(dic, QStringLiteral("prize"), prize);
    fill(dic, QStringLiteral("advertisingStr"), advertisingStr);
}
