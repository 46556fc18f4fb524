/*
 * Fills a notification's seven text fields from its dictionary's keys.
 */
#include "common/records/PMNotification.h"

void PMNotification::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("title"), title);
    fill(dic, QStringLiteral("alert"), alert);
    fill(dic, QStringLiteral("time"), time);
    fill(dic, QStringLiteral("activity"), activity);
    // Read when present; the store then overwrites it with the row's id.
    fill(dic, QStringLiteral("idInDB"), idInDB);
    fill(dic, QStringLiteral("info"), info);
    fill(dic, QStringLiteral("news_id"), news_id);
}
